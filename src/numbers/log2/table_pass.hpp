#pragma once
// A quicker first pass of the logarithm: m referred to the nearest c = k/128
// of a table, so that the series has far less to do,
//
//     log2 x = octaves + log2 k - 7 + 2 atanh(s') / ln 2,  s' = (m - c) / (m + c),
//
// with log2 k (k = 91 .. 181) worked out once by the 254-bit pass.
//
// Why it is right, in ulps of 2^-94 (the format of the 3-limb pass):
// - With c the nearest multiple of 1/128, |m - c| <= 1/256 and m + c > 1.4, so
//   |s'| < 2^-8 (a scale of at least 8) and t = s'^2 < 2^-16: five terms leave
//   out less than t^6 / (1 - t) < 2^-95.9, below one ulp, and the series is
//   low by < 2.5 as in the full pass. s' is again the quotient of two integers below 2^54.
// - |log2(m/c)| * 2^scale is low by < 16, as the full pass assembles it;
//   shifted down by the scale and truncated, by < 16/256 + 1 < 1.07.
// - log2 k from the 254-bit pass, within 16 units of 2^-254 of the exact value,
//   truncated to 94 bits: off by < 1.0001.
// The sum of those, and the whole octaves, is off by < 2.1, within the margin
// of 3 that round_to_double is given. For m within 1/256 of 1 with no octaves
// the result may be tiny, and this pass leaves it to the full one, which
// keeps its relative precision; so does any result too near a rounding half.
#include <array>
#include <cstdint>

#include "numbers/log2/pass.hpp"

namespace numbers::log2_steps {

inline constexpr int table_steps = 128;  // c = k / 128
inline constexpr int first_table_k = 91;   // nearest to 1/sqrt(2) * 128 = 90.5..
inline constexpr int last_table_k = 181;   // and to sqrt(2) * 128 = 181.02
inline constexpr int table_series_terms = 5;
inline constexpr std::uint64_t table_error_bound = 3;

// log2 k * 2^94 for each k of the table, truncated.
struct log2_table {
    std::array<wide<4>, last_table_k - first_table_k + 1> of;
};

inline log2_table make_log2_table() {
    log2_table table;
    for (int k = first_table_k; k <= last_table_k; ++k) {
        wide<4>& entry = table.of[static_cast<std::size_t>(k - first_table_k)];
        if (k == table_steps) {  // 7 exactly
            entry = shift_left(wide<4>::from(7), fraction_bits<3>);
            continue;
        }
        // Octaves 6 or 7, so the 254-bit pass puts its point at 254.
        const wide<9> wide_log2 = run_pass<8>(reduce(static_cast<double>(k))).assembled.magnitude;
        const wide<9> shifted = shift_right(wide_log2, fraction_bits<8> - fraction_bits<3>);
        for (std::size_t i = 0; i < 4; ++i) entry.limb[i] = shifted.limb[i];
    }
    return table;
}

inline const log2_table& the_log2_table() {
    static const log2_table table = make_log2_table();
    return table;
}

// |log2 x| = magnitude * 2^-94, within table_error_bound units of the exact value.
struct table_log2 {
    bool taken = false;  // false for m within 1/256 of 1 and no octaves
    bool negative = false;
    wide<4> magnitude;
};

// Precondition: r is not a power of two.
inline table_log2 assemble_from_table(const reduced_argument& r) {
    // m = significand / one back from the reduced argument.
    const std::uint64_t one = r.below_one ? (r.denominator + r.numerator) / 2 : (r.denominator - r.numerator) / 2;
    const std::uint64_t significand = r.below_one ? one - r.numerator : one + r.numerator;
    const int shift = one == (std::uint64_t{1} << 52) ? 52 - 7 : 53 - 7;  // one / 128 = 2^shift
    const int k = static_cast<int>((significand + (std::uint64_t{1} << (shift - 1))) >> shift);
    if (k == table_steps && r.octaves == 0) return {};
    const std::uint64_t c = static_cast<std::uint64_t>(k) << shift;

    // Everything offset by 2048 octaves, so that every partial sum is positive.
    constexpr int offset = 2048;
    const wide<4> offset_fixed = shift_left(wide<4>::from(offset), fraction_bits<3>);
    wide<4> sum = add(shift_left(wide<4>::from(static_cast<std::uint64_t>(r.octaves - 7 + offset)), fraction_bits<3>),
                      the_log2_table().of[static_cast<std::size_t>(k - first_table_k)]);
    if (significand != c) {
        const bool below_c = significand < c;
        const scaled_quotient<3> s = divide_scaled<3>(below_c ? c - significand : significand - c, significand + c);
        const wide<3> log2_ratio = fixed_multiply(
            fixed_multiply(s.significand, atanh_series<3, table_series_terms>(s)), two_over_ln2_fixed<3>());
        const wide<4> part = shift_right(widened<4>(log2_ratio), s.scale);
        sum = below_c ? subtract(sum, part) : add(sum, part);
    }
    table_log2 a;
    a.taken = true;
    a.negative = compare(sum, offset_fixed) < 0;
    a.magnitude = a.negative ? subtract(offset_fixed, sum) : subtract(sum, offset_fixed);
    return a;
}

// Precondition: r is not a power of two. Undecided where the full pass must
// answer.
inline rounded_log2 run_table_pass(const reduced_argument& r) {
    const table_log2 a = assemble_from_table(r);
    if (!a.taken) return {};
    return round_to_double(a.negative, a.magnitude, fraction_bits<3>, table_error_bound);
}

}  // namespace numbers::log2_steps
