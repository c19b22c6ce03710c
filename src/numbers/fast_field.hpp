#pragma once
// A shortcut of the field engine for the common case: a fixed-notation field
// with up to 3 decimals and a value of moderate magnitude that fits it. It gives
// the very text of the general path (18 digits in extended arithmetic, then
// rounding half away from zero) and declines whenever it cannot be sure.
#include <cstddef>
#include <optional>
#include <string>

#include "numbers/field_format.hpp"

namespace numbers {

// The field text, or nullopt for the general path: values below 2^-11 or from
// 2^36 up, not finite, not fitting the field, more than 3 decimals, or lying
// so near a rounding half that the general path's 18 digits might decide
// otherwise than the exact value.
std::optional<std::string> fast_fixed_field(const field_description& field, double value);

// The same text without the blanks that right-align it in its field, written
// to `text` (room for fixed_text_room characters: a sign, up to 15 digits, the
// point and 3 decimals), for a caller that writes many fields into one buffer
// in place; its length, or 0 for the general path.
inline constexpr std::size_t fixed_text_room = 24;
std::size_t fast_fixed_text(const field_description& field, double value, char* text);

}  // namespace numbers
