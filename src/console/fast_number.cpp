#include "console/fast_number.hpp"

#include <array>
#include <bit>

#include "console/ten_powers.hpp"

namespace console {
namespace {

constexpr int exact_reach = 27;  // 10^27 = 5^27 * 2^27, and 5^27 < 2^63

struct u128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

u128 product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

// 1/5^j as a 128-bit fixed-point number rounded up: ceil(2^shift / 5^j) in
// [2^127, 2^128).
struct reciprocal {
    u128 value;
    int shift = 0;
};

struct tables {
    std::array<extended, exact_reach + 1> powers;  // 10^k exactly, as scale10 gives it
    std::array<reciprocal, exact_reach + 1> reciprocals;
};

const tables& the_tables() {
    static const tables t = [] {
        tables made;
        pending_float_error none;
        std::uint64_t five_power = 1;
        for (int j = 0; j <= exact_reach; ++j) {
            made.powers[static_cast<std::size_t>(j)] = scale10(extended::from_int(1), j, none);
            if (j == 0) continue;
            five_power *= 5;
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
            made.reciprocals[static_cast<std::size_t>(j)] = {q, shift};
        }
        return made;
    }();
    return t;
}

// m / 10^j rounded to the extended format, ties to even, through m * (1/5^j)
// in 192 bits. The reciprocal is high by less than one unit, so the product
// is high by less than m < 2^64 units: the bits below the kept 64 decide the
// rounding unless they lie within that of the half.
std::optional<extended> quotient(std::uint64_t m, int j) {
    const reciprocal& r = the_tables().reciprocals[static_cast<std::size_t>(j)];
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
    if (below_hi == half_hi || (below_hi == half_hi + 1 && below_lo == 0)) return std::nullopt;
    int exponent = extended::exponent_bias + 63 + width - r.shift - z - j;
    if (below_hi > half_hi && ++kept == 0) {
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), kept);
}

}  // namespace

std::optional<extended> fast_decimal_value(std::uint64_t m, int k) {
    if (m == 0 || k < -exact_reach || k > exact_reach) return std::nullopt;
    if (k >= 0) {
        pending_float_error none;  // no product of these can overflow
        const extended mm = extended::from_uint(m);
        return k == 0 ? mm : multiply(mm, the_tables().powers[static_cast<std::size_t>(k)], none);
    }
    return quotient(m, -k);
}

}  // namespace console
