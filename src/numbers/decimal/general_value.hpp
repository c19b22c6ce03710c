#pragma once
// The general path from digits to value: 10^|k| from power_of_ten and one
// correctly rounded product or quotient, with the ends of the reader's range.
#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"

namespace numbers::decimal {

// A number whose first significant digit stands for 10^(decimal_range - 1) or
// more reads as +-2^127, and one whose first digit stands for
// 10^-(decimal_range + 1) or less as zero, whatever digits follow; in between,
// M * 10^k rounded once. Overflow in forming the power of ten (just inside the
// lower end, where 10^|k| is beyond the extended range) is recorded as error 6.
inline constexpr int decimal_range = 4933;

// The value of (-1)^negative * m * 10^k read from the text (the parts of a
// decimal_digits, apart so that the reader's fast path keeps them in registers).
extended general_decimal_value(bool negative, std::uint64_t m, int k, pending_float_error& faults);

}  // namespace numbers::decimal
