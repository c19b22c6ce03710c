#pragma once
// Items of the entered line: the line input reads one number after another
// from where the last one ended.
#include "console/input_line.hpp"
#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"

namespace console {

// Reads one item at the line's read position: blanks (space, Tab, line feed),
// the number, blanks, and one comma with the blanks after it. The read position
// is left behind all of that for a further item.
numbers::extended read_numeric_item(input_line& line, numbers::pending_float_error& faults);

}  // namespace console
