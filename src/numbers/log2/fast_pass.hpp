#pragma once
// The logarithm's fast pass: the same correctly rounded result as the integer
// passes, in doubles, for all but a tiny share of the arguments, which it
// leaves to them.
//
// Step 1, reduction, in integers and exact. A normal x = 2^e * M / 2^52 with
// 2^52 <= M < 2^53; when M / 2^52 is sqrt(2) or more, m = M / 2^53 and e + 1,
// else m = M / 2^52, so that 0.707 < m < 1.4141. The top bits of m pick an
// entry i (m lies between i/1024 and (i+1)/1024) with a reciprocal R of at
// most 21 bits, R / 2^20 within 2^-21 of 1/m's middle value, and
//
//     log2 x = e + log2(2^20 / R) + log2(1 + t),  t = m R / 2^20 - 1.
//
// m R / 2^20 = M R / 2^(72+s), s = 0 or 1, and M R - 2^(72+s) is the wrapped
// 64-bit product M R itself (2^(72+s) is 0 mod 2^64): |t| < 2^-10.49, so the
// difference is below 2^62.51 and fits a signed 64-bit integer T. t is T
// scaled by 2^-(72+s); as the sum of the nearest double and what is left, the
// two are exact (T - RN(T) is below 2^10 in magnitude).
//
// Step 2, the series: log2(1 + t) = (t - t^2/2 + t^3 P(t)) / ln 2, with
// P(t) = 1/3 - t/4 + t^2/5 - t^3/6 + t^4/7. In units of |t|, with u = 2^-53:
// - t / ln 2 as a double-double: the exact product of t_hi and the high part
//   of 1/ln 2, and the two cross terms in doubles: below 2^-104 off;
// - the rest, (t^3 P(t) - t^2/2) / ln 2 < 2^-10.9, in doubles on t_hi: a few
//   u of it (t_lo left out of it is 2u, each rounding u, the constant's u),
//   below 2^-61; the first term left out, t^8/8 < 2^-76.
// So log2(1 + t) is off by less than 2^-60.9 |t|.
//
// Step 3, the sum with e and the table's term (each table entry within 2^-106
// of its value, |table term| <= 0.5): double-double additions, each below
// 2^-104 of the larger operand. The whole is off by less than
// 2^-60.9 |t| + 2^-102 (|e| + 1); the bound used, 2^-60 |t_hi| + 2^-100 (|e| +
// 1), is almost twice that, and so covers the roundings of working it out.
//
// Step 4, the decision: with y = hi + lo and |exact - y| < err, if lo + err
// stays short of half the gap to the double above hi, and -lo + err of half
// the gap below (a quarter of it when hi is a power of two), the exact value
// lies strictly between the midpoints around hi, and hi is its nearest double.
// Otherwise the pass declines: for an argument next to 1, where the result is
// the series alone, about one in 2^9; elsewhere one in 2^17 or fewer.
//
// Near x = 1 (entries 1023 and 1024, R = 2^20) the table term is 0 and the
// result is the series alone, with its relative precision. The pass runs only
// where doubles are doubles: an excess precision of intermediate values would
// break the exact steps.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numbers/double_bits.hpp"

namespace numbers::log2_steps {

struct fast_table_entry {
    std::uint64_t reciprocal;  // R
    double log2_hi;            // log2(2^20 / R) = hi + lo
    double log2_lo;
};
inline constexpr int fast_table_first = 724;
inline constexpr int fast_table_size = 1448 - fast_table_first;
extern const fast_table_entry fast_table[fast_table_size];

struct fast_log2 {
    bool decided = false;
    double nearest = 0;
    double tail = 0;  // the result is nearest + tail, within the pass's error
};

namespace fast {

struct double_double {
    double hi;
    double lo;
};

// a + b exactly, for any two doubles.
inline double_double two_sum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    const double a_part = s - b_part;
    return {s, (a - a_part) + (b - b_part)};
}

// a + b exactly, when |a| >= |b| or a is 0.
inline double_double quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a split into two halves of 26 bits, each product of halves exact.
inline double_double split(double a) {
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double c = splitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly (no overflow or underflow here: |a|, |b| < 4, products > 2^-200).
inline double_double two_product(double a, double b) {
    const double p = a * b;
    const double_double x = split(a);
    const double_double y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// 1 / ln 2 as a double-double.
inline constexpr double_double inverse_ln2{0x1.71547652b82fep0, 0x1.777d0ffda0d24p-56};

// Half the distances from a positive normal double to its two neighbours.
inline double half_gap_above(double hi) {
    const auto bits = numbers::bit_cast<std::uint64_t>(hi);
    using namespace double_format;
    const std::uint64_t exponent = bits & (std::uint64_t{max_biased_exponent} << fraction_bits);
    return numbers::bit_cast<double>(exponent - (std::uint64_t{fraction_bits + 1} << fraction_bits));
}
inline double half_gap_below(double hi) {
    const auto bits = numbers::bit_cast<std::uint64_t>(hi);
    const bool power_of_two = (bits & double_format::fraction_mask) == 0;
    return power_of_two ? half_gap_above(hi) * 0.5 : half_gap_above(hi);
}

// Step 1's last part: T as its nearest double and the rest, both exact. On a
// 64-bit machine one conversion and its round trip; elsewhere from 32-bit
// parts, as a 64-bit conversion there may go through the x87 unit, whose
// round trip keeps more than a double's bits. Either way the same two values.
inline double_double nearest_and_rest(std::int64_t wrapped) {
    if constexpr (sizeof(void*) >= 8) {
        const double nearest = static_cast<double>(wrapped);
        return {nearest, static_cast<double>(wrapped - static_cast<std::int64_t>(nearest))};
    } else {
        const auto low = static_cast<std::uint32_t>(wrapped);
        const double upper = static_cast<double>(static_cast<std::int32_t>(wrapped >> 32)) * 0x1p32;
        const double lower = static_cast<double>(static_cast<std::int32_t>(low >> 16)) * 0x1p16 +
                             static_cast<double>(static_cast<std::int32_t>(low & 0xFFFF));
        return two_sum(upper, lower);
    }
}

// Step 4: whether hi is the nearest double to every value within err of
// hi + lo. Precondition: hi is a normal double, not 0; err >= 0.
// Both sides are tested and the one that applies chosen without a branch:
// the sign of lo is as likely one way as the other, and a guess at it would
// be wrong half the time.
inline bool rounds_to_hi(double hi, double lo, double err) {
    const double magnitude = hi < 0 ? -hi : hi;
    const double toward_larger = hi < 0 ? -lo : lo;
    const bool larger = toward_larger >= 0;
    const bool short_of_above = toward_larger + err < half_gap_above(magnitude);
    const bool short_of_below = err - toward_larger < half_gap_below(magnitude);
    return (larger & short_of_above) | (!larger & short_of_below);
}

}  // namespace fast

// Precondition: x is a positive normal double.
inline fast_log2 run_fast_pass(double x) {
    using namespace fast;
    if constexpr (FLT_EVAL_METHOD != 0) return {};
    const auto bits = numbers::bit_cast<std::uint64_t>(x);
    using namespace double_format;
    const auto biased = static_cast<int>(bits >> fraction_bits);
    const std::uint64_t significand = (bits & fraction_mask) | hidden_bit;

    // Step 1.
    const int s = (significand >> 42) >= 1448 ? 1 : 0;
    const int e = biased - exponent_bias + s;
    const auto index = static_cast<int>(significand >> (42 + s)) - fast_table_first;
    const fast_table_entry& entry = fast_table[index];
    const auto wrapped = static_cast<std::int64_t>(significand * entry.reciprocal);
    const double_double t = nearest_and_rest(wrapped);
    // 2^-(72+s), from its exponent bits: s is as likely 0 as 1.
    const double scale = numbers::bit_cast<double>(std::uint64_t(exponent_bias - 72 - s) << fraction_bits);
    const double t_hi = t.hi * scale;
    const double t_lo = t.lo * scale;

    // Step 2.
    const double_double ct = two_product(t_hi, inverse_ln2.hi);
    const double ct_lo = ct.lo + (t_hi * inverse_ln2.lo + t_lo * inverse_ln2.hi);
    const double t2 = t_hi * t_hi;
    // P(t) by pairs of terms, so that its products do not wait on each other.
    const double p = (1.0 / 3 - 0.25 * t_hi) + t2 * ((0.2 - 1.0 / 6 * t_hi) + t2 * (1.0 / 7));
    const double rest = inverse_ln2.hi * (t2 * (t_hi * p - 0.5));
    // |t / ln 2| > |rest|, |e| >= 1 > |table term| or e = 0, and |table term|
    // > |log2(1 + t)| or the term is 0 (entries next to 1): each sum below is
    // of a larger and a smaller part, where the quick form is exact.
    const double_double series = quick_two_sum(ct.hi, ct_lo + rest);

    // Step 3.
    const double_double head = quick_two_sum(static_cast<double>(e), entry.log2_hi);
    const double_double sum = quick_two_sum(head.hi, series.hi);
    const double_double y = quick_two_sum(sum.hi, sum.lo + (head.lo + entry.log2_lo + series.lo));

    // Step 4.
    if (y.hi == 0) return {};
    const double t_size = std::fabs(t_hi);  // without a branch on t's sign, which goes either way
    const double err = 0x1p-60 * t_size + 0x1p-100 * (static_cast<double>(e < 0 ? -e : e) + 1);
    return {rounds_to_hi(y.hi, y.lo, err), y.hi, y.lo};
}

}  // namespace numbers::log2_steps
