#pragma once
// The field engine's shortcut, for the fields the calculator shows: fixed
// notation with up to 3 decimals, and a value of moderate magnitude that fits
// the field. It gives the very text of the general path (the value's 18
// significant digits in extended arithmetic, rounded half away from zero at
// the last decimal shown) or declines.
//
// Why it gives the general path's text:
//
// The general path takes the 18 significant digits D of |value|, with
// 10^(E-1) <= |value| < 10^E, from one correctly rounded extended product
// |value| * 10^(18-E) (the power of ten is exact up to 10^27, and here
// 18 - E <= 22 even where the first estimate of E is one off), off by at most
// 2^-64 of a value below 10^18, so by less than 0.06 units of the last digit;
// rounded to an integer, D is within 0.56 units of |value| * 10^(18-E), and
// within 0.7 where the estimate was one low and D comes from 19 digits
// divided by 10 (two more roundings of 0.05 units each, and the division's).
// It then rounds D half up at the r-th decimal. The shortcut rounds the exact
// |value| half up there instead. The two agree unless |value| * 10^r lies
// nearer a half than D's error, below one unit of D's last digit:
// 10^(E-18+r) <= |value| * 10^r * 10^-17.
//
// In the shortcut's fixed point: |value| = m * 2^-s with the 53-bit
// significand m and 17 <= s <= 63 for 2^-11 <= |value| < 2^36, so
// t = m * 10^r < 2^53 * 2^10 is exact, t >> s is the integer part of
// |value| * 10^r and t mod 2^s its fraction in units of 2^-s. D's error is
// below t * 10^-17 < t / 2^56 of those units (2^56 < 10^17), so a fraction
// farther than (t >> 56) + 1 from the half rounds alike in both. Nearer, a
// closer bound from the value's decimal exponent decides (within_digits_error
// below), and the shortcut declines where the fraction lies within it, but for
// the exact half itself.
//
// An exact half, |value| * 10^r = k + 1/2, has no error in D at all: |value|
// then has at most r + 1 <= 4 decimals and, below 2^36 < 10^11, at most 11
// integer digits, so |value| * 10^(18-E) (and the 19-digit product where the
// estimate of E was one low, which ends in a zero) is an integer below 2^64.
// The extended format holds it, the correctly rounded product and the
// division by 10 are exact, and D is |value|'s own digits: a 5 after the r-th
// decimal and zeros behind it, which the general path rounds up. So does the
// shortcut: away from zero, as the sign is written apart.
//
// Within these magnitudes and at most 3 decimals the general path always
// chooses fixed notation (at most 11 integer digits and 3 decimals, far from
// its 19), and rounds at a digit within D's 18; the layout below is its
// layout for such a field.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numbers/double_bits.hpp"
#include "numbers/field_description.hpp"
#include "numbers/u128.hpp"

namespace numbers {

// Room for the longest text the shortcut writes: a sign, up to 11 integer
// digits (below 2^36 < 10^11), the point and 3 decimals, with some to spare.
inline constexpr std::size_t fast_field_room = 24;

namespace fast_field {

inline constexpr long long most_decimals = 3;
inline constexpr std::array<std::uint64_t, most_decimals + 1> ten_to = {1, 10, 100, 1000};

// The constants of the argument above. The magnitudes taken: 2^smallest_octave <= |value| < 2^end_octave.
inline constexpr int smallest_octave = -11;
inline constexpr int end_octave = 36;

// 2^unit_shift < 10^17: t >> unit_shift bounds D's error in t's units.
inline constexpr int unit_shift = 56;

// 10^0 to 10^18.
inline constexpr std::array<std::uint64_t, 19> ten_powers = {
    1,
    10,
    100,
    1'000,
    10'000,
    100'000,
    1'000'000,
    10'000'000,
    100'000'000,
    1'000'000'000,
    10'000'000'000,
    100'000'000'000,
    1'000'000'000'000,
    10'000'000'000'000,
    100'000'000'000'000,
    1'000'000'000'000'000,
    10'000'000'000'000'000,
    100'000'000'000'000'000,
    1'000'000'000'000'000'000};

// The number of decimal digits of n < 10^14 (all that the shortcut meets),
// none for 0, without a division: with w the bit width of n,
// t = floor(w * 1233 / 4096) <= w log10 2 gives 10^(t-1) < 2^(w-1) <= n, and
// t + 1 > w * 1233/4096 >= w log10 2 - w * 5e-6 gives 10^(t+1) >= 2^w > n for
// w <= 53: n has t or t + 1 digits (t <= 14).
inline int digit_count(std::uint64_t n) {
    const auto t = static_cast<std::size_t>((std::bit_width(n) * 1233) >> 12);
    return static_cast<int>(t) + (n >= ten_powers[t] ? 1 : 0);
}

// Whether a fraction `distance` units of 2^-s from the half may lie within
// D's error of it, judged closer than (t >> unit_shift) + 1 does: with K the
// digits of the integer part of |value| * 10^r, |value| < 10^(K-r), so
// E <= K - r, and D's last digit is worth at most 10^(K-18) * 2^s units. D is
// within 0.7 of it, so a distance with distance * 10^(18-K) > 0.75 * 2^s
// rounds alike in both. (10^(18-K) <= 10^18 < 2^60 and distance < 2^63: the
// product is exact in 128 bits; 0.75 * 2^s = 3 * 2^(s-2) < 2^63 as s <= 63.)
inline bool within_digits_error(std::uint64_t distance, int s, std::uint64_t integer_part) {
    const auto unscaled = static_cast<std::size_t>(18 - digit_count(integer_part));
    const u128 scaled = full_product(distance, ten_powers[unscaled]);
    return scaled.hi == 0 && scaled.lo <= std::uint64_t{3} << (s - 2);
}

// |value| * 10^decimals rounded half up to an integer, from the exact binary
// value; nullopt where the general path must decide.
inline std::optional<std::uint64_t> scaled_and_rounded(double magnitude, long long decimals) {
    namespace format = double_format;
    const std::uint64_t bits = bits_of(magnitude);
    const int biased = static_cast<int>(bits >> format::fraction_bits);
    if (biased < format::exponent_bias + smallest_octave || biased >= format::exponent_bias + end_octave)
        return std::nullopt;
    const std::uint64_t m = (bits & format::fraction_mask) | format::hidden_bit;
    // magnitude = m * 2^-s
    const int s = format::exponent_bias + format::fraction_bits - biased;
    const std::uint64_t t = m * ten_to[static_cast<std::size_t>(decimals)];  // below 2^63
    // Clear of the half first, the common case: the fraction taken to the top
    // of 64 bits (17 <= s <= 63), where the half is the top bit and the
    // distance from it one subtraction, so that the test against
    // (t >> unit_shift) + 1 is one comparison, with no branch on the side of
    // the half that would guess wrong half the time. (The bound, below 2^7,
    // shifted by at most 47 bits, is far from overflowing.)
    const std::uint64_t top_fraction = t << (64 - s);
    const std::uint64_t bound = ((t >> unit_shift) + 1) << (64 - s);
    const std::uint64_t from_half = top_fraction - (std::uint64_t{1} << 63);
    if (from_half + bound > 2 * bound) return (t >> s) + (top_fraction >> 63);
    const std::uint64_t fraction = t & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    if (fraction == half) return (t >> s) + 1;  // exact: rounded up, as above
    const std::uint64_t distance = fraction >= half ? fraction - half : half - fraction;
    if (within_digits_error(distance, s, t >> s)) return std::nullopt;
    return (t >> s) + (fraction > half ? 1 : 0);
}

// "00" to "99": the digits of a number below 100, two at a time, so that a
// number takes one division by 100 (a multiply) for every two of its digits.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the two digits of n < 100.
inline void write_pair(std::uint64_t n, char* to) {
    const auto at = 2 * static_cast<std::size_t>(n);
    to[0] = digit_pairs[at];
    to[1] = digit_pairs[at + 1];
}

}  // namespace fast_field

// Writes the field text of `value`, without the blanks that right-align it, to
// `text` (room for fast_field_room characters) and returns its length; 0 where
// the general path must answer: values below 2^-11 or from 2^36 up (NaNs and
// infinities among them), fields with more than 3 decimals or too narrow for
// the value, and values so near a rounding half that the general path's 18
// digits might round otherwise than the exact value.
inline std::size_t fast_field_text(const field_description& field, double value, char* text) {
    using fast_field::most_decimals;
    const long long r = field.decimal_positions;
    if (r > most_decimals || (!field.point && r != 0)) return 0;
    const bool negative = value < 0;  // not for negative zero
    std::uint64_t n = 0;
    if (value != 0) {
        const std::optional<std::uint64_t> scaled = fast_field::scaled_and_rounded(negative ? -value : value, r);
        if (!scaled) return 0;  // NaNs and infinities end here too
        n = *scaled;
    }
    // n holds the integer digits and then the r decimals.
    const int count = fast_field::digit_count(n);
    const long long c = count > r ? count - r : 0;  // integer digits
    // The minus takes an integer position unless the field shows a leading
    // plus. Zero has the one integer digit 0 in the general path, values
    // below 1 none; a field too narrow for the digits is widened there, with
    // the overflow marker.
    const long long p = field.integer_positions - (negative && !field.leading_plus ? 1 : 0);
    const long long needed = value == 0 ? 1 : c;
    if (needed > p || p < 0 || (c == 0 && r == 0 && p == 0)) return 0;

    std::size_t length = 0;
    if (negative) text[length++] = '-';
    else if (field.leading_plus) text[length++] = '+';
    if (c == 0 && p != 0) text[length++] = '0';
    // The digits right to left into their places, two at a time: the
    // decimals (all r of them, zeros included), the point, and the integer
    // digits down to the first.
    length += static_cast<std::size_t>(c) + (field.point ? 1 + static_cast<std::size_t>(r) : 0);
    char* at = text + length;
    long long decimals = r;
    for (; decimals >= 2; decimals -= 2, n /= 100) fast_field::write_pair(n % 100, at -= 2);
    if (decimals == 1) {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (field.point) *--at = '.';
    for (; n >= 100; n /= 100) fast_field::write_pair(n % 100, at -= 2);
    if (n >= 10) fast_field::write_pair(n, at - 2);
    else if (n != 0) at[-1] = static_cast<char>('0' + n);
    return length;
}

}  // namespace numbers
