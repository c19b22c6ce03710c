// The number reader of the line input. Malformed text is never reported: it
// reads as zero, and whatever follows a number is left for the caller.
#include "numbers/number_scan.hpp"

#include <cstddef>
#include <cstdint>

#include "numbers/fast_number.hpp"
#include "numbers/ten_powers.hpp"

namespace numbers {
namespace {

constexpr int exponent_limit = 9999;  // the exponent's digits saturate here
constexpr int decimal_range = 4933;   // beyond this decimal exponent, ±2^127 or zero
constexpr std::size_t kept_digits = 18;

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// A character's value as a digit of a base up to 36, or 36 for none.
int digit_value(char c) {
    if (is_decimal_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 36;
}

char upper_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

extended signed_zero(bool negative) { return extended::from_parts(negative, 0, 0); }

// M x 10^k for M below 10^18: the shortcut's, or the power of ten as
// scale10 gives it and one correctly rounded product or quotient.
extended decimal_value(std::uint64_t m, int k, pending_float_error& faults) {
    const extended fast = fast_decimal_value(m, k);
    if (!fast.is_zero()) return fast;
    const extended exact_m = extended::from_uint(m);  // exact: below 10^18
    if (k == 0) return exact_m;
    const extended power = power_of_ten(k > 0 ? k : -k, faults);
    return k > 0 ? multiply(exact_m, power, faults) : divide(exact_m, power, faults);
}

// "&H1F", "&O17", "&Q17", "&B101" and "&17" (octal); text[0] is the "&".
[[gnu::noinline]] scanned_number scan_based(std::string_view text) {
    std::size_t at = 1;
    unsigned base = 8;
    if (at < text.size()) {
        switch (upper_case(text[at])) {
            case 'H': base = 16; ++at; break;
            case 'O':
            case 'Q': base = 8; ++at; break;
            case 'B': base = 2; ++at; break;
            default: break;
        }
    }
    std::uint32_t value = 0;
    bool any_digit = false;
    bool too_large = false;
    for (; at < text.size(); ++at) {
        const auto digit = static_cast<unsigned>(digit_value(text[at]));
        if (digit >= base) break;
        any_digit = true;
        value = value * base + digit;
        if (value > 0xFFFF) {
            too_large = true;
            value = 0;  // keeps the running value small; the result is 0 anyway
        }
    }
    if (!any_digit || too_large) return {extended{}, at};
    // The 16 bits read as a signed integer.
    const int as_signed = value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
    return {extended::from_int(as_signed), at};
}

bool starts_exponent(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The exponent part at `at`, if any, which is left after it: a letter without
// digits gives 0 and is still consumed, and the digits saturate at 9999.
int read_exponent(std::string_view text, std::size_t& at) {
    int exponent = 0;
    if (at >= text.size() || !starts_exponent(text[at])) return exponent;
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    for (; at < text.size() && is_decimal_digit(text[at]); ++at) {
        exponent = exponent * 10 + (text[at] - '0');
        if (exponent > exponent_limit) exponent = exponent_limit;
    }
    return negative ? -exponent : exponent;
}

// The general reading: any count of digits, leading zeros, and the power of
// ten from scale10. Apart from the shortcut so that the common path needs no
// saved registers.
[[gnu::noinline]] scanned_number scan_decimal(std::string_view text, pending_float_error& faults) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    // The mantissa: digits with at most one point, in runs: the leading zeros,
    // the digits before the point, the zeros after it that come before any
    // significant digit, and the digits after those.
    bool any_digit = false;
    bool seen_point = false;
    int significant = 0;          // n: digits from the first non-zero one on
    int significant_before = 0;   // of those, the ones before the point
    int zeros_after_point = 0;    // zeros between the point and the first significant digit
    std::uint64_t kept = 0;       // M: the first 18 significant digits
    const auto significant_run = [&] {
        const int first = significant;
        for (; at < text.size() && is_decimal_digit(text[at]); ++at, ++significant)
            if (significant < static_cast<int>(kept_digits)) kept = kept * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (significant != first) any_digit = true;
    };
    for (; at < text.size() && text[at] == '0'; ++at) any_digit = true;
    significant_run();
    significant_before = significant;
    if (at < text.size() && text[at] == '.') {
        seen_point = true;
        ++at;
        if (significant == 0)
            for (; at < text.size() && text[at] == '0'; ++at, ++zeros_after_point) any_digit = true;
        significant_run();
    }
    if (!any_digit) return {signed_zero(negative), at};

    const int exponent = read_exponent(text, at);
    if (significant == 0) return {signed_zero(negative), at};

    // The point's place in 0.d1d2...dn x 10^P.
    const int point_place = significant_before > 0 ? significant_before
                            : seen_point            ? -zeros_after_point
                                                    : significant;
    const int decimal_exponent = point_place + exponent;
    if (decimal_exponent >= decimal_range) {
        const extended two_to_127 = extended::from_parts(negative, extended::exponent_bias + 127, std::uint64_t{1} << 63);
        return {two_to_127, at};
    }
    if (decimal_exponent <= -decimal_range) return {signed_zero(negative), at};

    const int used = significant < static_cast<int>(kept_digits) ? significant : static_cast<int>(kept_digits);
    const extended value = decimal_value(kept, decimal_exponent - used, faults);
    return {negative ? value.negated() : value, at};
}

// The shortcut's end for a shape other than the plain quotient below: an
// exponent part at `after`, if any, then the value of M and k. Apart, so that
// the common path is a leaf.
[[gnu::noinline]] scanned_number finish_plain(std::string_view text, bool negative, std::uint64_t digits,
                                             int decimals, std::size_t after, pending_float_error& faults) {
    const int k = read_exponent(text, after) - decimals;
    // The general reading takes the same M and k, and its decimal exponent
    // (k plus the 1 to 18 significant digits) then lies well inside the
    // range it keeps (below 4933 either way): the same value without
    // reading again. Only exponents near the ends of that range go back.
    if (k <= -4900 || k >= 4900) return scan_decimal(text, faults);
    const extended value = decimal_value(digits, k, faults);
    return {extended::from_parts(negative, value.biased_exponent(), value.significand()), after};
}

}  // namespace

// The common shape, such as "2.70" or "2.5E-1", first: at most 18 digits in
// all (or 19, below) with at most one point, and an exponent. The digits as typed are then
// the general reading's M (leading zeros add nothing) and the exponent less
// the count after the point its k, so the value is the same, and so is the
// end of the number. Any other shape, and a value the shortcut of the power of
// ten declines, is read again from the start by the general reading.
scanned_number scan_number(std::string_view text, pending_float_error& faults) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    if (at == end) return scan_decimal(text, faults);
    bool negative = false;
    if (*at == '&') return scan_based(text);
    if (*at == '+' || *at == '-') {
        negative = *at == '-';
        ++at;
    }
    // Beyond 19 digits the sum wraps, harmlessly: such a count is declined.
    std::uint64_t digits = 0;
    const char* const first = at;
    for (unsigned d = 0; at != end && (d = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at)
        digits = digits * 10 + d;
    std::ptrdiff_t count = at - first;
    std::ptrdiff_t decimals = 0;
    if (at != end && *at == '.') {
        const char* const fraction = ++at;
        for (unsigned d = 0; at != end && (d = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at)
            digits = digits * 10 + d;
        decimals = at - fraction;
        count += decimals;
    }
    if (count == static_cast<std::ptrdiff_t>(kept_digits) + 1) {
        // 19 digits, the first of them not a zero (which the point may
        // precede): all are significant, and the general reading keeps the
        // first 18 as M (the sum is below 10^19, so it has not wrapped) and
        // the exponent less one fewer decimals as k.
        const char lead = *first == '.' ? first[1] : *first;
        if (lead != '0')
            return finish_plain(text, negative, digits / 10, static_cast<int>(decimals) - 1,
                                static_cast<std::size_t>(at - begin), faults);
    }
    if (count > static_cast<std::ptrdiff_t>(kept_digits) || digits == 0) return scan_decimal(text, faults);
    const auto after = static_cast<std::size_t>(at - begin);
    // Most entries: decimals and no exponent part, M below 2^32.
    if ((at != end && starts_exponent(*at)) || decimals == 0 || decimals > fast_number::exact_reach ||
        digits > 0xFFFFFFFFu)
        return finish_plain(text, negative, digits, static_cast<int>(decimals), after, faults);
    const extended value = small_decimal_quotient(static_cast<std::uint32_t>(digits), static_cast<int>(decimals));
    if (value.is_zero()) return scan_decimal(text, faults);
    return {extended::from_parts(negative, value.biased_exponent(), value.significand()), after};
}

}  // namespace numbers
