#include "numbers/fast_field.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace numbers {
namespace {

constexpr std::array<std::uint64_t, 4> ten_to = {1, 10, 100, 1000};
constexpr long long most_decimals = 3;

// |value| * 10^decimals rounded half up to an integer, from the exact binary
// value: |value| = m * 2^-s with 17 <= s <= 63 in the accepted magnitudes.
//
// The general path rounds the 18 significant digits S of |value| instead of
// |value| itself; S differs from it by less than one unit of its 18th digit,
// 10^(E-18) for 10^(E-1) <= |value| < 10^E. So both round alike unless |value|
// lies within that unit of a half. That unit is below |value| * 10^-17, and in
// the scaled fixed point below t / 2^56 (2^56 < 10^17): nearer than that (an
// exact half included) the general path decides.
std::optional<std::uint64_t> scaled_and_rounded(double magnitude, long long decimals) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    // 2^-11 <= magnitude < 2^36
    if (biased < 1023 - 11 || biased >= 1023 + 36) return std::nullopt;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int s = 1075 - biased;  // magnitude = m * 2^-s
    const std::uint64_t t = m * ten_to[static_cast<std::size_t>(decimals)];  // below 2^63
    const std::uint64_t fraction = t & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    const std::uint64_t distance = fraction >= half ? fraction - half : half - fraction;
    if (distance <= (t >> 56) + 1) return std::nullopt;
    return (t >> s) + (fraction > half ? 1 : 0);
}

}  // namespace

std::size_t fast_fixed_text(const field_description& field, double value, char* text) {
    const long long r = field.decimal_positions;
    if (r > most_decimals || (!field.point && r != 0)) return 0;
    const bool negative = value < 0;  // not for negative zero
    std::uint64_t n = 0;
    if (value != 0) {
        const std::optional<std::uint64_t> scaled = scaled_and_rounded(negative ? -value : value, r);
        if (!scaled) return 0;  // NaNs and infinities end here too
        n = *scaled;
    }
    // The decimals, right to left, by constant divisions (a division by
    // 10^r read from a table would be a hardware divide).
    char decimals[most_decimals];
    for (long long i = r; i-- > 0; n /= 10) decimals[i] = static_cast<char>('0' + n % 10);
    std::uint64_t integer = n;

    // The integer digits, right to left; the minus takes an integer position
    // unless the field shows a leading plus.
    char digits[24];
    int c = 0;
    for (; integer != 0; integer /= 10) digits[c++] = static_cast<char>('0' + integer % 10);
    const long long p = field.integer_positions - (negative && !field.leading_plus ? 1 : 0);
    // Zero has the one integer digit 0 in the general path, values below 1
    // none; a field too narrow for the digits is widened there.
    const int needed = value == 0 ? 1 : c;
    if (needed > p || p < 0 || (c == 0 && r == 0 && p == 0)) return 0;

    std::size_t length = 0;
    if (negative) text[length++] = '-';
    else if (field.leading_plus) text[length++] = '+';
    if (c == 0 && p != 0) text[length++] = '0';
    while (c > 0) text[length++] = digits[--c];
    if (field.point) {
        text[length++] = '.';
        for (long long i = 0; i < r; ++i) text[length++] = decimals[i];
    }
    return length;
}

std::optional<std::string> fast_fixed_field(const field_description& field, double value) {
    char text[fixed_text_room];
    const std::size_t written = fast_fixed_text(field, value, text);
    if (written == 0) return std::nullopt;
    const auto length = static_cast<long long>(written);
    std::string out(static_cast<std::size_t>(field.width > length ? field.width - length : 0), ' ');
    out.append(text, written);
    return out;
}

}  // namespace numbers
