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
// the denominator (as many doublings as its top bit lies below the
// denominator's, or one fewer) puts the quotient in [1/2, 1) and counts the scale. Then
// long division in base 2^32, one limb a round: the next limb is
// q = floor(remainder * 2^32 / denominator), below 2^32 as the remainder stays
// below the denominator (< 2^54). The digits make floor(quotient * 2^bits); the
// two bits shifted out for the fixed-point format and the digits never formed
// make the significand low by less than one ulp:
// exact - 2^-fraction_bits < significand <= exact.
//
// Each limb is guessed in doubles and then made exact in integers, so the
// digits are those of the exact long division on every machine (a hardware
// divide a byte, as before, cost twelve divides a 3-limb pass):
// - the guess e = remainder * (2^32 / denominator) takes four roundings (the
//   two conversions, the reciprocal and the product), each off by at most a
//   factor 1 +- 2^-52 in any rounding mode, so e is within a factor
//   1 +- 2^-49 of the exact remainder * 2^32 / denominator < 2^32, that is
//   within 2^-17 of it: truncated, the guess is q - 1, q or q + 1;
// - the new remainder remainder * 2^32 - guess * denominator then lies in
//   [-denominator, 2 * denominator), far inside +-2^63, so working it out
//   modulo 2^64 in unsigned integers and reading it as signed gives it
//   exactly (the terms themselves wrap around, their difference does not);
// - one step of correction then gives q and a remainder in [0, denominator),
//   the loops only standing guard.
// The doubles raise nothing but the inexact flag, which no fault rule reads.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/log2/fixed_point.hpp"

namespace numbers::log2_steps {

template <std::size_t limbs>
struct scaled_quotient {
    wide<limbs> significand;
    int scale = 0;
};

// Precondition: 0 < numerator < denominator < 2^54.
template <std::size_t limbs>
scaled_quotient<limbs> divide_scaled(std::uint64_t numerator, std::uint64_t denominator) {
    scaled_quotient<limbs> q;
    // The doublings at once: the numerator moved up to the denominator's top
    // bit, and back one where that reaches the denominator.
    q.scale = std::countl_zero(numerator) - std::countl_zero(denominator);
    std::uint64_t remainder = numerator << q.scale;
    if (remainder >= denominator) {
        remainder >>= 1;
        --q.scale;
    }
    const double reciprocal = 4294967296.0 / static_cast<double>(denominator);  // 2^32 / denominator
    wide<limbs> digits;
    for (std::size_t i = limbs; i-- > 0;) {
        // Below 2^33, so the signed conversion (one instruction) holds it.
        auto guess = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<double>(remainder) * reciprocal));
        auto rest = static_cast<std::int64_t>((remainder << 32) - guess * denominator);
        while (rest < 0) {
            --guess;
            rest += static_cast<std::int64_t>(denominator);
        }
        while (rest >= static_cast<std::int64_t>(denominator)) {
            ++guess;
            rest -= static_cast<std::int64_t>(denominator);
        }
        digits.limb[i] = static_cast<std::uint32_t>(guess);
        remainder = static_cast<std::uint64_t>(rest);
    }
    q.significand = shift_right(digits, 2);
    return q;
}

}  // namespace numbers::log2_steps
