/*
 * Reads one number from the entered line by moving a local index over blanks, number and
 * separator, then storing it as the next call's start.
 */
#include "console/numeric_item.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/number_scan.hpp"

namespace console {

numbers::extended read_numeric_item(input_line& line, numbers::pending_float_error& faults) {
    // Both clamps keep the length passed to the view below from wrapping around.
    const std::size_t end = line.length < input_line::capacity ? line.length : input_line::capacity;
    std::size_t at = line.read_position < end ? line.read_position : end;
    const auto skip_blanks = [&] {
        while (at < end && is_item_blank(line.text[at])) ++at;
    };
    skip_blanks();
    const std::string_view rest(reinterpret_cast<const char*>(line.text.data()) + at, end - at);
    const numbers::scanned_number number = numbers::scan_number(rest, faults);
    at += number.consumed;
    skip_blanks();
    // Only one comma is taken, so a second one starts the next item.
    if (at < end && line.text[at] == ',') {
        ++at;
        skip_blanks();
    }
    line.read_position = at;
    return number.value;
}

}  // namespace console
