#pragma once
// Step 1 of the logarithm: from a positive finite double x to a whole number of
// octaves and a quotient s of two integers,
//
//     x = 2^octaves * m,  1/sqrt(2) < m < sqrt(2),  s = (m - 1) / (m + 1),
//
// so that log2 x = octaves + log2 m and log2 m = 2 atanh(s) / ln 2.
//
// Why this form: with m kept within a factor sqrt(2) of 1, |s| is at most
// (sqrt(2) - 1) / (sqrt(2) + 1) < 0.1716, so s^2 < 0.02944 < 2^-5 and the series
// of the next steps gains more than five bits with every term. And because m
// is a double's significand, s is the quotient of two integers below 2^54: no
// rounding happens in this step at all.
#include <cstdint>

#include "numbers/double_bits.hpp"

namespace numbers::log2_steps {

struct reduced_argument {
    bool power_of_two = false;  // x = 2^octaves exactly; nothing else is set
    int octaves = 0;
    bool below_one = false;  // m < 1, so s < 0 and log2 m < 0
    std::uint64_t numerator = 0;    // |m - 1| scaled to an integer, below the denominator
    std::uint64_t denominator = 0;  // (m + 1) scaled the same way, below 2^54
};

// The smallest 53-bit significand at or above sqrt(2) * 2^52 (sqrt(2) is
// 0x1.6A09E667F3BCC908...p0). Significands below it stay in the octave,
// the others move to the next one up: m = significand / 2^52 < sqrt(2), or
// m = significand / 2^53 >= 0x16A09E667F3BCD / 2^53 > 1/sqrt(2).
inline constexpr std::uint64_t sqrt2_significand = 0x16A09E667F3BCD;

// Precondition: x is positive and finite.
inline reduced_argument reduce(double x) {
    constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;
    const auto bits = numbers::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t significand = bits & (hidden_bit - 1);

    // x = significand * 2^(octave - 52) with 2^52 <= significand < 2^53.
    int octave = biased - 1023;
    if (biased == 0) {  // subnormal: x = fraction * 2^-1074
        octave = -1022;
        while (significand < hidden_bit) {
            significand <<= 1;
            --octave;
        }
    } else {
        significand |= hidden_bit;
    }

    reduced_argument r;
    if (significand == hidden_bit) {
        r.power_of_two = true;
        r.octaves = octave;
        return r;
    }
    // m = significand / one, with one = 2^52 or 2^53.
    const bool next_octave = significand >= sqrt2_significand;
    const std::uint64_t one = next_octave ? hidden_bit << 1 : hidden_bit;
    r.octaves = next_octave ? octave + 1 : octave;
    r.below_one = significand < one;
    r.numerator = r.below_one ? one - significand : significand - one;
    r.denominator = significand + one;
    return r;
}

}  // namespace numbers::log2_steps
