#pragma once
// Step 2 of the logarithm: |s| = numerator / denominator as a fixed-point
// significand and a power of two,
//
//     |s| = significand * 2^-scale,  1/2 <= significand < 1,
//
// so that the later products keep all their bits however small s is (s is
// about 2^-54 when m is a neighbour of 1).
//
// Why it is right: doubling the numerator until the next doubling would reach
// the denominator puts the quotient in [1/2, 1) and counts the scale. Then
// long division in base 256: each round multiplies the remainder by 256 and
// takes the next digit; the remainder stays below the denominator (< 2^54), so
// the product stays below 2^62. The digits make floor(quotient * 2^bits); the
// two bits shifted out for the fixed-point format and the digits never formed
// make the significand low by less than one ulp:
// exact - 2^-fraction_bits < significand <= exact.
#include <cstddef>
#include <cstdint>

#include "calculator/log2/fixed_point.hpp"

namespace calculator::log2_steps {

template <std::size_t limbs>
struct scaled_quotient {
    wide<limbs> significand;
    int scale = 0;
};

// Precondition: 0 < numerator < denominator < 2^54.
template <std::size_t limbs>
scaled_quotient<limbs> divide_scaled(std::uint64_t numerator, std::uint64_t denominator) {
    scaled_quotient<limbs> q;
    std::uint64_t remainder = numerator;
    while (remainder << 1 < denominator) {
        remainder <<= 1;
        ++q.scale;
    }
    wide<limbs> digits;
    for (std::size_t i = limbs; i-- > 0;) {
        std::uint32_t limb = 0;
        for (int byte = 0; byte < 4; ++byte) {
            remainder <<= 8;
            limb = (limb << 8) | static_cast<std::uint32_t>(remainder / denominator);
            remainder %= denominator;
        }
        digits.limb[i] = limb;
    }
    q.significand = shift_right(digits, 2);
    return q;
}

}  // namespace calculator::log2_steps
