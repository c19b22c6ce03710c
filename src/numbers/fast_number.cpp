#include "numbers/fast_number.hpp"

#include <bit>

namespace numbers {
namespace {

using fast_number::u128;

constexpr u128 product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

// m / 10^j rounded to the extended format, ties to even, through m * (1/5^j)
// in 192 bits; +0 where it cannot tell. The reciprocal is high by less than
// one unit, so the product is high by less than m < 2^64 units: the bits below
// the kept 64 decide the rounding unless they lie within that of the half.
extended quotient(std::uint64_t m, int j) {
    const fast_number::reciprocal& r = fast_number::reciprocals[static_cast<std::size_t>(j)];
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
    const u128 p = product(m, fast_number::five_powers[static_cast<std::size_t>(k)]);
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
    if (m == 0 || k < -fast_number::exact_reach || k > fast_number::exact_reach) return extended{};
    return k < 0 ? quotient(m, -k) : exact_product(m, k);
}

}  // namespace

extended fast_decimal_value(std::uint64_t m, int k) {
    // The two-decimal entries and most others.
    if (k < 0 && k >= -fast_number::exact_reach && m != 0 && m <= 0xFFFFFFFFu)
        return small_decimal_quotient(static_cast<std::uint32_t>(m), -k);
    return other_decimal_value(m, k);
}

}  // namespace numbers
