#pragma once
// Reading numbers from the entered line: the "&" forms with a base letter and
// the decimal form with its point and exponent, into an extended value.
#include <cstddef>
#include <string_view>

#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"

namespace numbers {

struct scanned_number {
    extended value;
    std::size_t consumed = 0;  // bytes of the text that belong to the number
};

// Reads one number from the start of `text`. When the first character can
// start no number the result is zero with nothing consumed (not an error); the
// number never extends beyond the text. Overflow in forming the power of ten is
// recorded as error 6.
scanned_number scan_number(std::string_view text, pending_float_error& faults);


}  // namespace numbers
