#pragma once
// A shortcut of the field engine for the common case: a fixed-notation field
// with up to 3 decimals and a value of moderate magnitude that fits it. It gives
// the very text of the general path (18 digits in extended arithmetic, then
// rounding half away from zero) and declines whenever it cannot be sure.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/field_format.hpp"

namespace console {

// The field text, or nullopt for the general path: values below 2^-11 or from
// 2^36 up, not finite, not fitting the field, more than 3 decimals, or lying
// so near a rounding half that the general path's 18 digits might decide
// otherwise than the exact value.
std::optional<std::string> fast_fixed_field(const field_description& field, double value);

// The same text without the blanks that right-align it in its field, held by
// value, for a caller that writes many fields into one buffer.
struct fixed_text {
    std::array<char, 32> chars{};  // a sign, up to 15 digits, the point, 3 decimals
    std::size_t length = 0;

    [[nodiscard]] std::string_view view() const { return {chars.data(), length}; }
};
std::optional<fixed_text> fast_fixed_text(const field_description& field, double value);

}  // namespace console
