#pragma once
// The logarithm's fast pass: the same correctly rounded result as the integer
// passes, in doubles, for all but a tiny share of the arguments, which it
// leaves to them. Every step is a plain integer or double operation (no
// fused multiply-add: the build turns contraction off), the same steps for
// every argument, so that every machine comes to the same bits.
//
// Step 1, reduction, in integers and exact. A normal x = 2^e * M / 2^52 with
// 2^52 <= M < 2^53 and m = M / 2^52 in [1, 2). M's top ten fraction bits pick
// an entry i (m lies between i/1024 and (i+1)/1024) with a reciprocal R of at
// most 21 bits, R / 2^20 within 2^-21 of 1/m's middle value, and
//
//     log2 x = e + L + log2(1 + t),  L = log2(2^20 / R),  t = M R / 2^72 - 1.
//
// The first and the last entry have R = 2^20 and 2^19 (L = 0 and 1), so that
// next to 1 nothing is added to the series; |t| < 2^-10 there, 2^-10.99
// elsewhere. So T = M R - 2^72 lies within 2^62 of 0 and is the wrapped
// 64-bit product M R itself (2^72 is 0 mod 2^64): t = T 2^-72 exactly. From T
// come three doubles: h, T rounded down to 26 significant bits; l = T - h,
// its low bits, 0 <= l < 2^-25 |T|; both exact; and d, T's nearest double:
// tau = d 2^-72 is t within a relative 2^-53.
//
// Step 2, the series, log2 directly: log2(1 + t) = k t + sum over n >= 2 of
// (-1)^(n+1) k t^n / n, with k = 1/ln 2. In units of |t|:
// - k t = h K1 + (h K2 + l K), with K1 = k cut to 27 bits (times 2^-72, as
//   are K2 = k - K1 to a double and K = k to a double): h K1 has at most 53
//   bits and is exact; the rest, below 2^-24.3, is off by the roundings of two
//   products and a sum and the constants' own: below 2^-75.8;
// - the terms n = 2 .. 7 on tau, as tau^2 Q(tau) below 2^-10.47: tau's own
//   error (twice in the square), the roundings of the square, of Q's last two
//   sums and of the product, the coefficients' (the rest of Q is 2^-10 of it
//   and adds 0.03 of a unit) make at most 7.03 units of 2^-53 of it: 2^-60.66;
//   the terms left out, below k |t|^8 / 8 / (1 - |t|): 2^-72.47. The scale
//   2^-72 is folded into the coefficients, as d^n 2^(-72 n): being powers of
//   two with nothing near the limits of the format, the roundings are those
//   of the same steps on tau.
//
// Step 3, the sum. The table's L is a multiple of 2^-43 (Lh) and the rest to
// a double (Ll, |Ll| <= 2^-44, within 2^-98 of it), so that e + Lh is exact
// for every e (|e + Lh| <= 1024). e + Lh is 0 (at the first entry with e = 0
// and the last with e = -1) or farther from 0 than h K1: at least 2^-9.89
// against 2^-10.46, the nearest being the second and the last but one entry
// with e = 0 and e = -1; so their sum s is rounded with its rounding error
// exactly. That error (at most 2^-53 |s|), Ll and the small part of k t are
// summed first (their two roundings add less than 2^-76 |t| + 2^-96 +
// 2^-105 |s|), the series' rest last (one rounding: below 2^-63.46 |t| +
// 2^-97 + 2^-106 |s|): the logarithm is s + r, r that total
// (|r| < 2^-10.46 |t| + 2^-44 + 2^-53 |s|), with
//
//     |log2 x - (s + r)| < 0.73 2^-60 |t| + 1.75 2^-96 + 2^-104 |s|.
//
// The 2^-96 term arises only where L is not 0, and there |s| > 2^-10.49.
//
// Step 4, the decision. err = 2^-60 |tau| + 2^-80 |s|, in doubles (each
// product exact, the sum within a relative 2^-53), exceeds that bound by more
// than the rounding of r +- err (2^-53 of |r| + err: below 0.1 2^-60 |t| +
// 2^-97 + 2^-106 |s|), as 0.99 - 0.73 - 0.1 > 0 and 2^-80 |s| > 2^-90.49
// covers the rest. So r - err and r + err, rounded, still lie below and above
// every value the exact logarithm may take less s; where s plus each,
// rounded, is the same double, every such value rounds to it, rounding being
// monotonic. Otherwise the pass declines: for an argument next to 1, where
// the result is the series alone, about one in 2^7; elsewhere one in 2^17 or
// fewer.
//
// The pass runs only where doubles are doubles: an excess precision of
// intermediate values would break the exact steps.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numbers/double_bits.hpp"

namespace numbers::log2_steps {

struct fast_table_entry {
    std::uint64_t reciprocal;  // R
    double log2_hi;            // log2(2^20 / R) = hi + lo, hi a multiple of 2^-43
    double log2_lo;
};
inline constexpr int fast_table_bits = 10;  // of the fraction, picking an entry
inline constexpr int fast_table_size = 1 << fast_table_bits;
inline constexpr int fast_table_hi_bits = 43;  // fraction bits of an entry's hi
extern const fast_table_entry fast_table[fast_table_size];

struct fast_log2 {
    bool decided = false;
    double nearest = 0;  // the correctly rounded logarithm, where decided
    double sum = 0;      // the pass's logarithm is sum + rest,
    double rest = 0;
    double error = 0;  // within this of the exact one
};

namespace fast {

// 1/ln 2 as the constants of step 2: cut to 27 bits, what is left, and
// rounded; and the series' coefficients (-1)^(n+1) / (n ln 2), n = 2 .. 7,
// each the nearest double.
inline constexpr double inverse_ln2_head = 0x1.7154764p0;
inline constexpr double inverse_ln2_rest = 0x1.2b82fe1777d1p-28;
inline constexpr double inverse_ln2 = 0x1.71547652b82fep0;
inline constexpr double series_coefficient[8] = {
    0, 0, -0x1.71547652b82fep-1, 0x1.ec709dc3a03fdp-2, -0x1.71547652b82fep-2,
    0x1.2776c50ef9bfep-2, -0x1.ec709dc3a03fdp-3, 0x1.a61762a7aded9p-3,
};
inline constexpr double t_scale = 0x1p-72;  // t = T 2^-72

// The coefficient of d^(n-2) in Q once the scale is folded in: c_n 2^(-72 n).
constexpr double scaled_coefficient(int n) {
    double c = series_coefficient[n];
    for (int i = 0; i < n; ++i) c *= t_scale;
    return c;
}

// Half the distance from a normal double to the next one farther from 0: the
// power of two of its magnitude (its exponent's bits alone) times 2^-53.
inline double half_gap_above(double hi) {
    return numbers::bit_cast<double>(numbers::bit_cast<std::uint64_t>(hi) & double_format::infinity_bits) * 0x1p-53;
}

struct reduced {
    double nearest;  // d
    double head;     // h
    double rest;     // l = T - h
};

// v as a double, when it is one exactly. On a 64-bit machine one conversion;
// elsewhere from 32-bit parts (each exact, and so is every sum, as v is), as
// a 64-bit conversion there may go through the x87 unit.
inline double exact_double(std::int64_t v) {
    if constexpr (sizeof(void*) >= 8) {
        return static_cast<double>(v);
    } else {
        const auto low = static_cast<std::uint32_t>(v);
        const double upper = static_cast<double>(static_cast<std::int32_t>(v >> 32)) * 0x1p32;
        return upper + (static_cast<double>(static_cast<std::int32_t>(low >> 16)) * 0x1p16 +
                        static_cast<double>(static_cast<std::int32_t>(low & 0xFFFF)));
    }
}

// Step 1's last part, in integers but for the conversions. h is T with the
// bits below the top 26 of its magnitude cleared (rounded down, so that
// l = T - h is T's own low bits, 0 <= l < 2^-25 |T|; a negative T rounded
// down may reach 2^26 units of the cut, still one bit). d is T's nearest: one
// conversion on a 64-bit machine, elsewhere the sum of h and l (exact, so
// rounded once). Either way the same three values.
inline reduced reduce_wrapped(std::int64_t wrapped) {
    const auto magnitude = static_cast<std::uint64_t>(wrapped ^ (wrapped >> 63));  // |T| or |T| - 1
    const int cut = std::max(0, 64 - 26 - std::countl_zero(magnitude));
    const std::int64_t low_bits = static_cast<std::int64_t>((std::uint64_t{1} << cut) - 1);
    const double h = exact_double(wrapped & ~low_bits);
    const double l = exact_double(wrapped & low_bits);
    if constexpr (sizeof(void*) >= 8) {
        return {static_cast<double>(wrapped), h, l};
    } else {
        return {h + l, h, l};
    }
}

struct rounding {
    bool decided = false;
    double nearest = 0;
};

// Step 4: the double that every value within err of hi + lo rounds to, where
// there is one. Precondition: err >= 0 and the values meant lie within
// err - 2^-53 (|lo| + err) of hi + lo, so that lo -+ err, rounded, still
// bound them.
inline rounding round_within(double hi, double lo, double err) {
    const double low = hi + (lo - err);
    const double high = hi + (lo + err);
    return {low == high, low};
}

}  // namespace fast

// Precondition: x is a positive normal double.
inline fast_log2 run_fast_pass(double x) {
    using namespace fast;
    if constexpr (FLT_EVAL_METHOD != 0) return {};
    const auto bits = numbers::bit_cast<std::uint64_t>(x);
    using namespace double_format;
    const int e = static_cast<int>(bits >> fraction_bits) - exponent_bias;
    const std::uint64_t significand = (bits & fraction_mask) | hidden_bit;

    // Step 1.
    const fast_table_entry& entry = fast_table[(bits & fraction_mask) >> (fraction_bits - fast_table_bits)];
    const reduced t = reduce_wrapped(static_cast<std::int64_t>(significand * entry.reciprocal));

    // Step 2. Q by pairs of terms, so that its products do not wait on each other.
    const double k_t_head = t.head * (inverse_ln2_head * t_scale);
    const double k_t_rest = t.head * (inverse_ln2_rest * t_scale) + t.rest * (inverse_ln2 * t_scale);
    const double d = t.nearest;
    const double d2 = d * d;
    constexpr double c2 = scaled_coefficient(2), c3 = scaled_coefficient(3), c4 = scaled_coefficient(4);
    constexpr double c5 = scaled_coefficient(5), c6 = scaled_coefficient(6), c7 = scaled_coefficient(7);
    const double q = (c2 + c3 * d) + d2 * ((c4 + c5 * d) + d2 * (c6 + c7 * d));
    const double series_rest = d2 * q;

    // Step 3.
    const double head = static_cast<double>(e) + entry.log2_hi;
    const double sum = head + k_t_head;
    const double sum_error = k_t_head - (sum - head);
    const double rest = (sum_error + (k_t_rest + entry.log2_lo)) + series_rest;

    // Step 4.
    const double err = (0x1p-60 * t_scale) * std::fabs(d) + 0x1p-80 * std::fabs(sum);
    const rounding r = round_within(sum, rest, err);
    return {r.decided, r.nearest, sum, rest, err};
}

}  // namespace numbers::log2_steps
