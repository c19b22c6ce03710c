#pragma once
// What the number reader takes from the text of a decimal number, before any
// arithmetic: a sign, the digits M and the power of ten k, so that the number
// is (-1)^negative * M * 10^k.
//
// M holds the first 18 significant digits, as typed: leading zeros add
// nothing, trailing zeros are kept (so "2.70" is M = 270, k = -2), and digits
// after the eighteenth are dropped. M below 10^18 fits 64 bits and is exact in
// the extended type's significand. A number with no digit but zeros, and
// text that is no number, have M = 0.
#include <cstddef>
#include <cstdint>

namespace numbers::decimal {

inline constexpr int kept_digits = 18;

// The digits of an exponent part saturate here, so that its sum stays small.
inline constexpr int exponent_limit = 9999;

struct decimal_digits {
    bool negative = false;
    std::uint64_t m = 0;
    int k = 0;
    std::size_t consumed = 0;  // bytes of the text that belong to the number
};

inline bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }
inline bool starts_exponent(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace numbers::decimal
