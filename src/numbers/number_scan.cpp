// The number reader of the line input. Malformed text is never reported: it
// reads as zero, and whatever follows a number is left for the caller.
//
// A decimal number is read in two stages, each with a shortcut beside its
// general path (in decimal/): from the text to its digits M and power of ten
// k, and from those to the extended value.
#include "numbers/number_scan.hpp"

#include <cstddef>
#include <cstdint>

#include "numbers/decimal/fast_text.hpp"
#include "numbers/decimal/general_text.hpp"
#include "numbers/decimal/value.hpp"

namespace numbers {
namespace {

// A character's value as a digit of a base up to 36, or 36 for none.
int digit_value(char c) {
    if (decimal::is_decimal_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 36;
}

char upper_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The "&" forms hold 16 bits, read as a signed integer.
constexpr std::uint32_t based_limit = 0xFFFF;
constexpr std::uint32_t based_sign_bit = 0x8000;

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
        if (value > based_limit) {
            too_large = true;
            value = 0;  // keeps the running value small; the result is 0 anyway
        }
    }
    if (!any_digit || too_large) return {extended{}, at};
    const int as_signed = static_cast<int>(value) - (value >= based_sign_bit ? static_cast<int>(based_limit) + 1 : 0);
    return {extended::from_int(as_signed), at};
}

// The decimal forms that the shortcut declines, read again from the start.
// Apart, so that the common path needs no saved registers.
[[gnu::noinline]] scanned_number scan_any_decimal(std::string_view text, pending_float_error& faults) {
    const decimal::decimal_digits digits = decimal::read_any_decimal(text);
    return {decimal::decimal_value(digits, faults), digits.consumed};
}

}  // namespace

scanned_number scan_number(std::string_view text, pending_float_error& faults) {
    if (!text.empty() && text[0] == '&') return scan_based(text);
    const decimal::decimal_digits digits = decimal::read_fast_decimal(text);
    if (digits.m != 0) return {decimal::decimal_value(digits, faults), digits.consumed};
    return scan_any_decimal(text, faults);
}

}  // namespace numbers
