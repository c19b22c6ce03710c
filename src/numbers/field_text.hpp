#pragma once
// The field engine's one entry: the text of a double in a numeric field, from
// the shortcut for the common fixed-notation fields (fast_field.hpp) or, where
// it declines, from the general path (field_layout.hpp), with the very same
// text either way.
#include <cstdint>
#include <string>

#include "numbers/field_description.hpp"

namespace numbers {

// Whether the text is right-aligned with blanks in the field's width, as the
// screen shows it, or comes without those blanks. (The overflow marker "%"
// stays in front of any blanks after it.)
enum class field_fill : std::uint8_t { blanks, none };

// Appends the field text of `value` to `out`, in place.
void append_field_text(std::string& out, const field_description& field, double value, field_fill fill);

// The field text of any double, right-aligned in its field.
std::string format_value(const field_description& field, double value);

}  // namespace numbers
