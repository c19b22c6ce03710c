// The extended type's arithmetic, done on integers so that it rounds the same
// on every CPU. Internally a finite non-zero value is taken apart into a sign,
// a 64-bit significand with its top bit set and a power of two; results are
// formed exactly (or with a sticky bit) and rounded once when packed.
#include "numbers/extended.hpp"

#include <bit>
#include <cmath>

#include "numbers/double_bits.hpp"
#include "numbers/u128.hpp"

namespace numbers {
namespace {

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;
constexpr int bias = extended::exponent_bias;
constexpr int max_exponent = extended::max_biased_exponent;

struct quotient_remainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (hi:lo) / divisor for a divisor with its top bit set and hi < divisor, so that
// the quotient fits 64 bits. Long division in two 32-bit digits, each estimated
// from the divisor's top half and corrected at most twice.
quotient_remainder divide_wide(std::uint64_t hi, std::uint64_t lo, std::uint64_t divisor) {
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & 0xFFFFFFFFu;
    const std::uint64_t n1 = lo >> 32;
    const std::uint64_t n0 = lo & 0xFFFFFFFFu;

    std::uint64_t q1 = hi / d1;
    std::uint64_t rhat = hi - q1 * d1;
    while (q1 >= base || q1 * d0 > ((rhat << 32) | n1)) {
        --q1;
        rhat += d1;
        if (rhat >= base) break;
    }
    const std::uint64_t partial = (hi << 32) + n1 - q1 * divisor;  // < divisor, wraps exactly

    std::uint64_t q0 = partial / d1;
    rhat = partial - q0 * d1;
    while (q0 >= base || q0 * d0 > ((rhat << 32) | n0)) {
        --q0;
        rhat += d1;
        if (rhat >= base) break;
    }
    const std::uint64_t remainder = (partial << 32) + n0 - q0 * divisor;
    return {(q1 << 32) | q0, remainder};
}

// The part of a 128-bit magnitude that survives a right shift, with the
// first dropped bit and whether anything below it was non-zero.
struct shifted {
    std::uint64_t kept;
    bool round;
    bool sticky;
};

// (hi:lo) >> shift for shift >= 64, `sticky` standing for bits below lo.
shifted shift_right_wide(u128 m, int shift, bool sticky) {
    if (shift == 64) return {m.hi, (m.lo >> 63) != 0, (m.lo << 1) != 0 || sticky};
    if (shift < 128) {
        const int s = shift - 64;  // 1..63
        const std::uint64_t below = m.hi & ((std::uint64_t{1} << (s - 1)) - 1);
        return {m.hi >> s, ((m.hi >> (s - 1)) & 1) != 0, below != 0 || m.lo != 0 || sticky};
    }
    if (shift == 128) return {0, (m.hi >> 63) != 0, (m.hi << 1) != 0 || m.lo != 0 || sticky};
    return {0, false, m.hi != 0 || m.lo != 0 || sticky};
}

// Round to nearest, ties to even; the result may carry into the next bit.
std::uint64_t rounded(const shifted& s) {
    return s.kept + ((s.round && (s.sticky || (s.kept & 1) != 0)) ? 1 : 0);
}

// A finite non-zero value as significand * 2^power with the top bit set.
struct unpacked {
    bool negative;
    int power;
    std::uint64_t significand;
};

unpacked unpack(const extended& x) {
    int power = (x.biased_exponent() == 0 ? 1 : x.biased_exponent()) - bias - 63;
    std::uint64_t significand = x.significand();
    const int lead = std::countl_zero(significand);  // non-zero for subnormals and unnormals
    significand <<= lead;
    power -= lead;
    return {x.negative(), power, significand};
}

extended default_nan() { return extended::from_parts(true, extended::max_biased_exponent, top_bit | quiet_bit); }

extended quieted(const extended& x) {
    return extended::from_parts(x.negative(), x.biased_exponent(), x.significand() | top_bit | quiet_bit);
}

// The NaN that an operation with a NaN operand gives: the first NaN, quieted.
extended propagated_nan(const extended& a, const extended& b) { return quieted(a.is_nan() ? a : b); }

bool is_infinite(const extended& x) { return !x.is_finite() && !x.is_nan(); }

// Rounds (m.hi:m.lo) * 2^power (top bit of m.hi set, `sticky` for bits below)
// into the extended format, with gradual underflow and overflow to infinity.
extended pack(bool negative, u128 m, int power, bool sticky, pending_float_error& faults) {
    const int biased = power + 127 + bias;
    if (biased >= max_exponent) {
        faults.record(error_number::overflow);
        return extended::infinity(negative);
    }
    if (biased >= 1) {
        std::uint64_t significand = rounded(shift_right_wide(m, 64, sticky));
        int exponent = biased;
        if (significand == 0) {  // carried out of 64 bits
            significand = top_bit;
            ++exponent;
        }
        if (exponent >= max_exponent) {
            faults.record(error_number::overflow);
            return extended::infinity(negative);
        }
        return extended::from_parts(negative, static_cast<std::uint16_t>(exponent), significand);
    }
    // Subnormal: the significand's lowest bit stands for 2^(1 - bias - 63).
    const std::uint64_t significand = rounded(shift_right_wide(m, 64 + 1 - biased, sticky));
    // Rounding up to 2^63 gives the smallest normal number.
    return extended::from_parts(negative, (significand & top_bit) != 0 ? 1 : 0, significand);
}

int compare_magnitudes(const extended& a, const extended& b) {
    // Zero below every finite value, infinity above.
    const auto rank = [](const extended& x) { return x.is_zero() ? 0 : (x.is_finite() ? 1 : 2); };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb || ra != 1) return ra < rb ? -1 : (ra > rb ? 1 : 0);
    const unpacked ua = unpack(a);
    const unpacked ub = unpack(b);
    if (ua.power != ub.power) return ua.power < ub.power ? -1 : 1;
    if (ua.significand != ub.significand) return ua.significand < ub.significand ? -1 : 1;
    return 0;
}

}  // namespace

extended extended::from_uint(std::uint64_t value) {
    if (value == 0) return extended{};
    const int lead = std::countl_zero(value);
    return from_parts(false, static_cast<std::uint16_t>(bias + 63 - lead), value << lead);
}

extended extended::from_int(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    const bool negative = value < 0;
    const extended m = from_uint(negative ? ~bits + 1 : bits);
    return negative ? m.negated() : m;
}

extended extended::from_double(double value) {
    namespace format = double_format;
    constexpr int below_fraction = 63 - format::fraction_bits;  // 11 bits under the double's in ours
    const std::uint64_t bits = bits_of(value);
    const bool negative = (bits & format::sign_bit) != 0;
    const auto exponent = static_cast<int>((bits >> format::fraction_bits) & std::uint64_t{format::max_biased_exponent});
    const std::uint64_t fraction = bits & format::fraction_mask;
    if (exponent == format::max_biased_exponent) {
        return fraction == 0 ? infinity(negative)
                             : from_parts(negative, max_biased_exponent,
                                          top_bit | quiet_bit | (fraction << below_fraction));
    }
    if (exponent == 0) {
        if (fraction == 0) return from_parts(negative, 0, 0);
        // A subnormal double is a normal extended value.
        const int lead = std::countl_zero(fraction);
        return from_parts(negative,
                          static_cast<std::uint16_t>(bias + 1 - format::exponent_bias - (lead - below_fraction)),
                          fraction << lead);
    }
    return from_parts(negative, static_cast<std::uint16_t>(exponent - format::exponent_bias + bias),
                      top_bit | (fraction << below_fraction));
}

extended extended::infinity(bool negative) { return from_parts(negative, max_biased_exponent, top_bit); }

// Whatever the inline common case in the header leaves: NaNs, infinities,
// zeros, values that are not normalised, and those outside the normal doubles.
double extended::to_double_in_general(pending_float_error& faults) const {
    namespace format = double_format;
    constexpr int below_fraction = 63 - format::fraction_bits;
    constexpr std::uint64_t quiet_nan_bits = format::infinity_bits | (format::hidden_bit >> 1);
    std::uint64_t bits = 0;
    if (is_nan()) {
        bits = quiet_nan_bits | ((significand_ & ~top_bit) >> below_fraction);
    } else if (!is_finite()) {
        bits = format::infinity_bits;
    } else if (!is_zero()) {
        const unpacked u = unpack(*this);
        const int biased = u.power + 63 + format::exponent_bias;
        if (biased >= format::max_biased_exponent) {
            faults.record(error_number::overflow);
            return negative_ ? -HUGE_VAL : HUGE_VAL;
        }
        // 53 bits kept for a normal result, fewer for a subnormal one. The hidden
        // bit is added into the exponent field, so a carry moves the exponent on.
        const int shift = 64 + below_fraction + (biased >= 1 ? 0 : 1 - biased);
        const std::uint64_t kept = rounded(shift_right_wide({u.significand, 0}, shift, false));
        bits = (static_cast<std::uint64_t>(biased >= 1 ? biased - 1 : 0) << format::fraction_bits) + kept;
        if (bits >= format::infinity_bits) {
            faults.record(error_number::overflow);
            bits = format::infinity_bits;
        }
    }
    if (negative_) bits |= format::sign_bit;
    return double_from_bits(bits);
}

bool extended::is_nan() const { return exponent_ == max_biased_exponent && (significand_ << 1) != 0; }

extended extended::negated() const { return from_parts(!negative_, exponent_, significand_); }

extended extended::magnitude() const { return from_parts(false, exponent_, significand_); }

int extended::binary_exponent() const {
    const unpacked u = unpack(*this);
    return u.power + 63;
}

extended extended::rounded_to_integer() const {
    if (!is_finite() || is_zero()) return *this;
    const unpacked u = unpack(*this);
    if (u.power >= 0) return *this;  // already integral
    // |x| < 2^63 here, so the rounded magnitude fits 64 bits.
    const std::uint64_t value = rounded(shift_right_wide({u.significand, 0}, 64 - u.power, false));
    const extended m = from_uint(value);
    return negative_ ? from_parts(true, m.exponent_, m.significand_) : m;
}

std::uint64_t extended::integer_magnitude() const {
    if (!is_finite() || is_zero()) return 0;
    const unpacked u = unpack(*this);
    if (u.power >= 0) return u.power == 0 ? u.significand : 0;  // 2^64 and above do not fit
    if (u.power <= -64) return 0;
    return u.significand >> -u.power;
}

std::partial_ordering operator<=>(const extended& a, const extended& b) {
    if (a.is_nan() || b.is_nan()) return std::partial_ordering::unordered;
    if (a.is_zero() && b.is_zero()) return std::partial_ordering::equivalent;
    if (a.negative_ != b.negative_) return a.negative_ ? std::partial_ordering::less : std::partial_ordering::greater;
    const int c = a.negative_ ? compare_magnitudes(b, a) : compare_magnitudes(a, b);
    return c < 0 ? std::partial_ordering::less : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

bool operator==(const extended& a, const extended& b) { return (a <=> b) == std::partial_ordering::equivalent; }

extended multiply(const extended& a, const extended& b, pending_float_error& faults) {
    const bool negative = a.negative() != b.negative();
    if (a.is_nan() || b.is_nan()) return propagated_nan(a, b);
    if (is_infinite(a) || is_infinite(b)) {
        if (a.is_zero() || b.is_zero()) {
            faults.record(error_number::argument_out_of_range);
            return default_nan();
        }
        return extended::infinity(negative);
    }
    if (a.is_zero() || b.is_zero()) return extended::from_parts(negative, 0, 0);
    const unpacked ua = unpack(a);
    const unpacked ub = unpack(b);
    u128 product = full_product(ua.significand, ub.significand);
    int power = ua.power + ub.power;
    if ((product.hi & top_bit) == 0) {  // the product of two [1, 2) values lies in [1, 4)
        product = {(product.hi << 1) | (product.lo >> 63), product.lo << 1};
        --power;
    }
    return pack(negative, product, power, false, faults);
}

extended divide(const extended& a, const extended& b, pending_float_error& faults) {
    const bool negative = a.negative() != b.negative();
    if (a.is_nan() || b.is_nan()) return propagated_nan(a, b);
    if (is_infinite(a)) {
        if (is_infinite(b)) {
            faults.record(error_number::division_by_zero);
            return default_nan();
        }
        return extended::infinity(negative);  // inf / 0 is exact, no fault
    }
    if (is_infinite(b)) return extended::from_parts(negative, 0, 0);
    if (b.is_zero()) {
        faults.record(error_number::division_by_zero);
        return a.is_zero() ? default_nan() : extended::infinity(negative);
    }
    if (a.is_zero()) return extended::from_parts(negative, 0, 0);
    const unpacked ua = unpack(a);
    const unpacked ub = unpack(b);
    // The dividend is placed so that the first quotient digit has its top bit set;
    // a second digit and the remainder give the rounding bits.
    const bool not_smaller = ua.significand >= ub.significand;
    const u128 dividend = not_smaller ? u128{ua.significand >> 1, ua.significand << 63} : u128{ua.significand, 0};
    const quotient_remainder first = divide_wide(dividend.hi, dividend.lo, ub.significand);
    const quotient_remainder second = divide_wide(first.remainder, 0, ub.significand);
    const int power = ua.power - ub.power - (not_smaller ? 127 : 128);
    return pack(negative, {first.quotient, second.quotient}, power, second.remainder != 0, faults);
}

}  // namespace numbers
