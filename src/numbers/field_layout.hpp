#pragma once
// The general path of the field engine: the field text laid out from a
// value's 18 significant digits, for every field and every double.
#include <string>

#include "numbers/field_description.hpp"
#include "numbers/number_digits.hpp"

namespace numbers {

// The field text for the digits of a finite value, with the overflow marker "%"
// in front when the value does not fit: fixed notation, widened as needed, or
// exponential notation for values too large for it.
std::string lay_out_field(const field_description& field, const digit_string& value);

// The field text of an infinity or a NaN, which the calculator never formats:
// the overflow marker and "INF", "-INF" ("+INF" with a leading plus) or "NAN",
// right-aligned in the field's width.
std::string lay_out_non_finite(const field_description& field, double value);

}  // namespace numbers
