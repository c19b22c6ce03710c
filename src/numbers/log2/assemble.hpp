#pragma once
// Step 4 of the logarithm: log2 x = octaves + sign * |s| * (atanh(s)/s) * 2/ln 2,
// as a sign and a magnitude
//
//     |log2 x| = magnitude * 2^-point,
//
// the magnitude within error_bound units of its last place of the exact value.
//
// Why the bound holds, in ulps of the fixed-point format (see the steps before):
// - significand of |s| (< 1, low by < 1) times the series (< 1.011, low by
//   < 2.5): low by < 1.011 + 2.5 + 1 (truncation) = 4.52;
// - times 2/ln 2 (< 2.886, its constant truncated, low by < 1): low by
//   < 4.52 * 2.886 + 1.011 + 1 < 16, for a product between 1.44 and 2.92.
// That product is |log2 m| * 2^scale. With no octaves it is the magnitude
// (point = fraction bits + scale). Otherwise |log2 m| <= 1/2 is shifted down to
// the octaves' point, truncated by less than 1 more, and added to or taken from
// the whole octaves; shifting also divides the error by 2^scale >= 4, so the
// error stays below 16 / 4 + 1 = 5 there. Either way 16 bounds it.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "numbers/log2/reduce.hpp"
#include "numbers/log2/series.hpp"

namespace numbers::log2_steps {

// floor(2/ln 2 * 2^510), most significant limb first.
inline constexpr std::uint32_t two_over_ln2[16] = {
    0xb8aa3b29, 0x5c17f0bb, 0xbe87fed0, 0x691d3e88, 0xeb577aa8, 0xdd695a58, 0x8b25166c, 0xd1a13247,
    0xde1c43f7, 0x55176cd6, 0x24d92f75, 0xc16be0b3, 0xea90b9e6, 0x0c4a909f, 0xc4bfaf03, 0x53df39b3,
};

// floor(2/ln 2 * 2^fraction_bits): the leading limbs of the constant, as both
// formats put two bits before the point.
template <std::size_t limbs>
constexpr wide<limbs> two_over_ln2_fixed() {
    static_assert(limbs <= std::size(two_over_ln2));
    wide<limbs> c;
    for (std::size_t i = 0; i < limbs; ++i) c.limb[limbs - 1 - i] = two_over_ln2[i];
    return c;
}

// One limb more than the steps before it, for up to 11 bits of octaves.
template <std::size_t limbs>
struct assembled_log2 {
    bool negative = false;
    wide<limbs + 1> magnitude;
    int point = 0;
};

inline constexpr std::uint64_t assembled_error_bound = 16;

template <std::size_t limbs>
assembled_log2<limbs> assemble(const reduced_argument& r, const scaled_quotient<limbs>& s,
                               const wide<limbs>& series) {
    const wide<limbs> log2_m =
        fixed_multiply(fixed_multiply(s.significand, series), two_over_ln2_fixed<limbs>());
    assembled_log2<limbs> a;
    if (r.octaves == 0) {
        a.negative = r.below_one;
        a.magnitude = widened<limbs + 1>(log2_m);
        a.point = fraction_bits<limbs> + s.scale;
        return a;
    }
    a.negative = r.octaves < 0;
    a.point = fraction_bits<limbs>;
    const auto whole = static_cast<std::uint64_t>(r.octaves < 0 ? -r.octaves : r.octaves);
    const wide<limbs + 1> octaves = shift_left(wide<limbs + 1>::from(whole), fraction_bits<limbs>);
    const wide<limbs + 1> part = shift_right(widened<limbs + 1>(log2_m), s.scale);
    // log2 m has the sign of octaves (-2 - 0.3) or the other one (1 - 0.3).
    a.magnitude = (r.below_one == a.negative) ? add(octaves, part) : subtract(octaves, part);
    return a;
}

}  // namespace numbers::log2_steps
