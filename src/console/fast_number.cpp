#include "console/fast_number.hpp"

#include <array>
#include <bit>

namespace console {
namespace {

constexpr int exact_reach = 27;  // 10^27 = 5^27 * 2^27, and 5^27 < 2^63

struct u128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

constexpr u128 product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

constexpr std::uint64_t five_to(int j) {
    std::uint64_t p = 1;
    for (int i = 0; i < j; ++i) p *= 5;
    return p;
}

// 1/5^j as a 128-bit fixed-point number rounded up: ceil(2^shift / 5^j) in
// [2^127, 2^128).
struct reciprocal {
    u128 value;
    // The 32 bits after the top 64, rounded up (so at most 2^32): with
    // value.hi, ceil(2^(shift-32) / 5^j), the reciprocal to 96 bits.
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
constexpr std::array<std::uint64_t, exact_reach + 1> five_powers = [] {
    std::array<std::uint64_t, exact_reach + 1> powers{};
    for (int j = 0; j <= exact_reach; ++j) powers[static_cast<std::size_t>(j)] = five_to(j);
    return powers;
}();

constexpr std::array<reciprocal, exact_reach + 1> reciprocals = [] {
    std::array<reciprocal, exact_reach + 1> made{};
    for (int j = 1; j <= exact_reach; ++j) made[static_cast<std::size_t>(j)] = reciprocal_of_five_to(j);
    return made;
}();

// m / 10^j for m < 2^32, through m * (1/5^j) in 128 bits from the top 96 of
// the reciprocal: three 32-bit products. That is high by less than one unit,
// so the product is high by less than m < 2^32 units.
extended small_quotient(std::uint64_t m, int j) {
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

    // The product lies in [2^126, 2^128): its top 64 bits are kept, the bits
    // below them, left-aligned, decide the rounding. Without a branch, as the
    // top bit is as likely set as not.
    const int lower = 1 - static_cast<int>(p_hi >> 63);  // 1 when bit 127 is clear
    std::uint64_t kept = (p_hi << lower) | ((p_lo >> 63) & static_cast<std::uint64_t>(lower));
    const std::uint64_t below = p_lo << lower;  // the product's error is now below 2^33
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (below >= half && below - half < (std::uint64_t{1} << 33)) return extended{};
    int exponent = extended::exponent_bias + 63 + (64 - lower) - (r.shift - 32) - z - j;
    kept += static_cast<std::uint64_t>(below > half);  // no tie comes here
    if (kept == 0) {  // all ones rounded up
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), kept);
}

// m / 10^j rounded to the extended format, ties to even, through m * (1/5^j)
// in 192 bits; +0 where it cannot tell. The reciprocal is high by less than
// one unit, so the product is high by less than m < 2^64 units: the bits below
// the kept 64 decide the rounding unless they lie within that of the half.
extended quotient(std::uint64_t m, int j) {
    const reciprocal& r = reciprocals[static_cast<std::size_t>(j)];
    const int z = std::countl_zero(m);
    const std::uint64_t mn = m << z;
    const u128 high = product(mn, r.value.hi);
    const u128 low = product(mn, r.value.lo);
    const std::uint64_t p0 = low.lo;
    const std::uint64_t p1 = high.lo + low.hi;
    const std::uint64_t p2 = high.hi + (p1 < high.lo ? 1 : 0);

    // The 64 kept bits, and the upper half of the bits below them with the
    // upper half of the half.
    std::uint64_t kept = 0, below_hi = 0, below_lo = 0, half_hi = 0;
    int width = 0;  // bits below the kept ones
    if ((p2 >> 63) != 0) {
        kept = p2;
        below_hi = p1;
        below_lo = p0;
        half_hi = std::uint64_t{1} << 63;
        width = 128;
    } else {
        kept = (p2 << 1) | (p1 >> 63);
        below_hi = p1 & ~(std::uint64_t{1} << 63);
        below_lo = p0;
        half_hi = std::uint64_t{1} << 62;
        width = 127;
    }
    if (below_hi == half_hi || (below_hi == half_hi + 1 && below_lo == 0)) return extended{};
    int exponent = extended::exponent_bias + 63 + width - r.shift - z - j;
    if (below_hi > half_hi && ++kept == 0) {
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), kept);
}

// m * 10^k = (m * 5^k) * 2^k for 0 <= k <= 27: the product of the two 64-bit
// factors is exact in 128 bits, and rounded once to 64, ties to even, as the
// general path's multiplication rounds it.
extended exact_product(std::uint64_t m, int k) {
    const u128 p = product(m, five_powers[static_cast<std::size_t>(k)]);
    if (p.hi == 0) {
        const int lead = std::countl_zero(p.lo);
        return extended::from_parts(false, static_cast<std::uint16_t>(extended::exponent_bias + 63 - lead + k),
                                    p.lo << lead);
    }
    const int lead = std::countl_zero(p.hi);
    std::uint64_t kept = lead == 0 ? p.hi : (p.hi << lead) | (p.lo >> (64 - lead));
    const std::uint64_t below = p.lo << lead;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    int exponent = extended::exponent_bias + 127 - lead + k;
    kept += static_cast<std::uint64_t>(below > half || (below == half && (kept & 1) != 0));
    if (kept == 0) {  // all ones rounded up
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), kept);
}

// Every case but the small quotient, apart so that the common path needs no
// saved registers.
[[gnu::noinline]] extended other_decimal_value(std::uint64_t m, int k) {
    if (m == 0 || k < -exact_reach || k > exact_reach) return extended{};
    return k < 0 ? quotient(m, -k) : exact_product(m, k);
}

}  // namespace

extended fast_decimal_value(std::uint64_t m, int k) {
    // The two-decimal entries and most others.
    if (k < 0 && k >= -exact_reach && m != 0 && m <= 0xFFFFFFFFu) return small_quotient(m, -k);
    return other_decimal_value(m, k);
}

}  // namespace console
