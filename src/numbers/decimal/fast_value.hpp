#pragma once
// The reader's shortcut from digits to value: M * 10^k for 1 <= M < 10^18 and
// |k| <= 27, exactly as the general path gives it, or +0 (which no such M
// gives) where it declines.
//
// The general path forms 10^|k| with power_of_ten and then one correctly
// rounded product or quotient. Up to 10^27 the power is exact: 10^k = 5^k 2^k
// and 5^27 < 2^63, so every power of ten it is built from fits the 64-bit
// significand. So the general value is M * 10^k correctly rounded to the
// extended format (nearest, ties to even), and that is what each step here
// gives:
// - k >= 0: M * 5^k is exact in 128 bits and is rounded once (exact_product);
// - k < 0: M * 10^k = M * (1/5^|k|) * 2^k, with the reciprocal rounded up to
//   a fixed-point number, so the product is high by a bounded amount; where
//   that amount could carry the product across a rounding half the shortcut
//   declines (small_quotient for M below 2^32 with 96 bits of the reciprocal,
//   the common case of entries such as "2.70"; wide_quotient with all 128).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/u128.hpp"

namespace numbers::decimal {

// 10^exact_reach is the largest power of ten the general path forms exactly.
inline constexpr int exact_reach = 27;

// The largest M the 96-bit reciprocal takes: three 32-bit products.
inline constexpr std::uint64_t small_quotient_limit = 0xFFFFFFFFu;

constexpr std::uint64_t five_to(int j) {
    std::uint64_t p = 1;
    for (int i = 0; i < j; ++i) p *= 5;
    return p;
}

// 1/5^j as a 128-bit fixed-point number rounded up, R = ceil(2^shift / 5^j),
// shift = 127 + bit_width(5^j). As 5^j lies in [2^(w-1), 2^w) and is not a
// power of two, 2^shift / 5^j lies strictly between 2^127 and 2^128, so R has
// its top bit set, and R - 2^shift / 5^j is in [0, 1).
struct reciprocal {
    u128 value;
    // ceil(value.lo / 2^32), so that value.hi * 2^32 + next32 is the 96-bit
    // reciprocal R96 = ceil(2^(shift-32) / 5^j) (a ceiling of a ceiling), high
    // by less than one unit. Up to 2^32, where value.lo's low bits carry.
    std::uint64_t next32 = 0;
    int shift = 0;
};

constexpr reciprocal reciprocal_of_five_to(int j) {
    const std::uint64_t five_power = five_to(j);
    // Long division of 2^shift by 5^j, one bit at a time.
    const int shift = 127 + static_cast<int>(std::bit_width(five_power));
    u128 q;
    std::uint64_t r = 0;
    for (int bit = shift; bit >= 0; --bit) {
        r = (r << 1) | (bit == shift ? 1 : 0);
        q = {(q.hi << 1) | (q.lo >> 63), q.lo << 1};
        if (r >= five_power) {
            r -= five_power;
            q.lo |= 1;
        }
    }
    if (r != 0 && ++q.lo == 0) ++q.hi;
    return {q, (q.lo >> 32) + ((q.lo & 0xFFFFFFFFu) != 0 ? 1 : 0), shift};
}

// Worked out by the compiler: no start-up cost and no guard on each read.
inline constexpr std::array<std::uint64_t, exact_reach + 1> five_powers = [] {
    std::array<std::uint64_t, exact_reach + 1> powers{};
    for (int j = 0; j <= exact_reach; ++j) powers[static_cast<std::size_t>(j)] = five_to(j);
    return powers;
}();

inline constexpr std::array<reciprocal, exact_reach + 1> reciprocals = [] {
    std::array<reciprocal, exact_reach + 1> made{};
    for (int j = 1; j <= exact_reach; ++j) made[static_cast<std::size_t>(j)] = reciprocal_of_five_to(j);
    return made;
}();

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// A kept significand that rounding carried out of 64 bits (all ones plus one)
// is 2^63 one octave up.
inline extended packed(std::uint64_t kept, int exponent) {
    if (kept == 0) {
        kept = top_bit;
        ++exponent;
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), kept);
}

// m / 10^j for 1 <= m <= small_quotient_limit and 1 <= j <= exact_reach.
//
// With m normalised to mn = m * 2^z in [2^31, 2^32), the product P = mn * R96
// is formed exactly in 128 bits from three 32 x 33-bit products (next32 <=
// 2^32; each partial sum stays below 2^64), and lies in [2^126, 2^128). The exact X = mn * 2^(shift-32) / 5^j
// is P - e with 0 <= e < mn < 2^32, as R96 is high by less than one unit, and
// m / 10^j = X * 2^(32 - shift - z - j).
//
// The top 64 bits of P are kept, from bit 127 or, when that is clear, from bit
// 126; `below` holds the bits under them, left-aligned, where e is then
// below 2^33. P and X round alike (to nearest) unless below lies in
// [half, half + e]: under the half both round to the kept bits (X <= P, and
// where e borrows from them X lies just under them and rounds up to them),
// from half + e up both round up. That window, and with it every exact tie of X, lies inside
// [half, half + 2^33), where the shortcut declines; outside it, below > half
// decides, and no tie is left.
inline extended small_quotient(std::uint64_t m, int j) {
    const reciprocal& r = reciprocals[static_cast<std::size_t>(j)];
    const std::uint64_t r_hi = r.value.hi;
    const std::uint64_t r_lo = r.next32;
    const int z = std::countl_zero(m) - 32;
    const std::uint64_t mn = m << z;  // top bit at 31
    const std::uint64_t t0 = mn * r_lo;  // r_lo <= 2^32: below 2^64
    const std::uint64_t t1 = mn * (r_hi & 0xFFFFFFFFu) + (t0 >> 32);
    const std::uint64_t t2 = mn * (r_hi >> 32) + (t1 >> 32);
    const std::uint64_t p_hi = t2;
    const std::uint64_t p_lo = (t1 << 32) | (t0 & 0xFFFFFFFFu);

    // Without a branch, as bit 127 is as likely set as not.
    const int lower = 1 - static_cast<int>(p_hi >> 63);  // 1 when bit 127 is clear
    const std::uint64_t kept = (p_hi << lower) | ((p_lo >> 63) & static_cast<std::uint64_t>(lower));
    const std::uint64_t below = p_lo << lower;
    constexpr std::uint64_t half = top_bit;
    constexpr std::uint64_t error_bound = std::uint64_t{1} << 33;
    if (below >= half && below - half < error_bound) return extended{};
    // kept * 2^(64 - lower) stands for P.
    const int exponent = extended::exponent_bias + 63 + (64 - lower) - (r.shift - 32) - z - j;
    return packed(kept + static_cast<std::uint64_t>(below > half), exponent);
}

// m / 10^j for 1 <= m < 2^64 and 1 <= j <= exact_reach, as small_quotient
// with the whole 128-bit reciprocal R: mn = m * 2^z in [2^63, 2^64), the
// product P = mn * R exact in 192 bits, in [2^190, 2^192), and high by
// e < mn < 2^64 over the exact X = mn * 2^shift / 5^j. With the 64 kept bits
// from bit 191 or 190, the 128 or 127 bits below them are compared with their
// half: within [half, half + 2^64] (its top included, for margin) the shortcut
// declines; below that window both round to the kept bits, above it both up.
inline extended wide_quotient(std::uint64_t m, int j) {
    const reciprocal& r = reciprocals[static_cast<std::size_t>(j)];
    const int z = std::countl_zero(m);
    const std::uint64_t mn = m << z;
    const u128 high = full_product(mn, r.value.hi);
    const u128 low = full_product(mn, r.value.lo);
    const std::uint64_t p0 = low.lo;
    const std::uint64_t p1 = high.lo + low.hi;
    const std::uint64_t p2 = high.hi + (p1 < high.lo ? 1 : 0);

    // The kept bits, and the upper 64 of the bits below them beside the upper
    // 64 of their half: the window is below_hi == half_hi, or one above with
    // nothing in below_lo.
    std::uint64_t kept = 0, below_hi = 0, below_lo = 0, half_hi = 0;
    int width = 0;  // bits below the kept ones
    if ((p2 >> 63) != 0) {
        kept = p2;
        below_hi = p1;
        below_lo = p0;
        half_hi = top_bit;
        width = 128;
    } else {
        kept = (p2 << 1) | (p1 >> 63);
        below_hi = p1 & ~top_bit;
        below_lo = p0;
        half_hi = top_bit >> 1;
        width = 127;
    }
    if (below_hi == half_hi || (below_hi == half_hi + 1 && below_lo == 0)) return extended{};
    // kept * 2^width stands for P, and m / 10^j = X * 2^(-shift - z - j).
    const int exponent = extended::exponent_bias + 63 + width - r.shift - z - j;
    return packed(kept + static_cast<std::uint64_t>(below_hi > half_hi), exponent);
}

// m * 10^k = (m * 5^k) * 2^k for m < 2^64 and 0 <= k <= exact_reach: the
// product of the two 64-bit factors is exact in 128 bits (below 2^127, as
// 5^k < 2^63), and is rounded once to 64 bits, ties to even, from the exact
// bits below them: the general path's correctly rounded product.
inline extended exact_product(std::uint64_t m, int k) {
    const u128 p = full_product(m, five_powers[static_cast<std::size_t>(k)]);
    if (p.hi == 0) {
        const int lead = std::countl_zero(p.lo);
        return extended::from_parts(false, static_cast<std::uint16_t>(extended::exponent_bias + 63 - lead + k),
                                    p.lo << lead);
    }
    const int lead = std::countl_zero(p.hi);
    const std::uint64_t kept = lead == 0 ? p.hi : (p.hi << lead) | (p.lo >> (64 - lead));
    const std::uint64_t below = p.lo << lead;
    constexpr std::uint64_t half = top_bit;
    // kept * 2^(64 - lead) stands for the product.
    const int exponent = extended::exponent_bias + 127 - lead + k;
    return packed(kept + static_cast<std::uint64_t>(below > half || (below == half && (kept & 1) != 0)), exponent);
}

// The cases of fast_decimal_value other than the small quotient, apart so
// that the common path needs no saved registers.
[[gnu::noinline]] inline extended other_fast_decimal_value(std::uint64_t m, int k) {
    if (m == 0 || k < -exact_reach || k > exact_reach) return extended{};
    return k < 0 ? wide_quotient(m, -k) : exact_product(m, k);
}

// The shortcut's one entry: M * 10^k for M below 10^18, or +0 where it
// declines (M = 0, |k| beyond exact_reach, a quotient too near a half).
inline extended fast_decimal_value(std::uint64_t m, int k) {
    // The two-decimal entries and most others.
    if (k < 0 && k >= -exact_reach && m != 0 && m <= small_quotient_limit) return small_quotient(m, -k);
    return other_fast_decimal_value(m, k);
}

}  // namespace numbers::decimal
