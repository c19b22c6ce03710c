#pragma once
// A shortcut of the number reader for the common case: M x 10^k with a small
// k, M the (up to 18) significant digits. It gives the very extended value of
// the general path (the power of ten from scale10, then one correctly rounded
// product or quotient) and declines whenever it cannot be sure.
#include <array>
#include <bit>
#include <cstdint>

#include "numbers/extended.hpp"

namespace numbers {

// The tables of the shortcut, worked out by the compiler: no start-up cost and
// no guard on each read.
namespace fast_number {

inline constexpr int exact_reach = 27;  // 10^27 = 5^27 * 2^27, and 5^27 < 2^63

struct u128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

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

}  // namespace fast_number

// m * 10^k as the general path rounds it, for 1 <= m < 10^18 and
// -27 <= k <= 27 (where 10^|k| is exact). +0, which no such m gives, where it
// declines: outside that reach, and for the rare quotient that lies too near
// a rounding half to tell fast.
extended fast_decimal_value(std::uint64_t m, int k);

// The case of most entries, inline where the reader calls it: m / 10^j for
// 1 <= m < 2^32 and 1 <= j <= 27, as fast_decimal_value gives it (+0 where it
// declines). Through m * (1/5^j) in 128 bits from the top 96 of the
// reciprocal: three 32-bit products. That is high by less than one unit, so
// the product is high by less than m < 2^32 units.
inline extended small_decimal_quotient(std::uint32_t m32, int j) {
    const std::uint64_t m = m32;
    const fast_number::reciprocal& r = fast_number::reciprocals[static_cast<std::size_t>(j)];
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

}  // namespace numbers
