#pragma once
// The general reading of a decimal number's text: a sign, any count of digits
// with at most one point, and an exponent part, into M and k.
#include <cstddef>
#include <string_view>

#include "numbers/decimal/digits.hpp"

namespace numbers::decimal {

// Reads the number at the start of `text`; what follows it is the caller's.
// Without a digit before or after the point, M is 0 and the number ends after
// the sign and the point, whichever are there (so text that begins with
// neither gives nothing). After a digit, an exponent letter belongs to the
// number even without digits of its own, which then stand for 0.
decimal_digits read_any_decimal(std::string_view text);

// The exponent part at `at`, if any: a letter, an optional sign and digits
// that saturate at exponent_limit; 0, ending at `at`, without one.
struct exponent_part {
    int exponent = 0;
    std::size_t end = 0;
};
exponent_part read_exponent(std::string_view text, std::size_t at);

}  // namespace numbers::decimal
