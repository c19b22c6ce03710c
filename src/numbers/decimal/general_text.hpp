#pragma once
// The general reading of a decimal number's text: a sign, any count of digits
// with at most one point, and an exponent part, into M and k.
#include <cstddef>
#include <string_view>

#include "numbers/decimal/digits.hpp"

namespace numbers::decimal {

// Reads the number at the start of `text`; what follows it is the caller's.
// Text without a digit before or after the point reads as M = 0 and ends after
// the sign and the point, if any; text that does not begin with a number
// consumes nothing. An exponent letter is part of the number even without
// digits after it (which then stand for 0).
decimal_digits read_any_decimal(std::string_view text);

// The exponent part at `at`, if any: a letter, an optional sign and digits
// that saturate at exponent_limit; 0, ending at `at`, without one.
struct exponent_part {
    int exponent = 0;
    std::size_t end = 0;
};
exponent_part read_exponent(std::string_view text, std::size_t at);

}  // namespace numbers::decimal
