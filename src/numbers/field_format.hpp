#pragma once
// Formats such as "###.##": their numeric fields and the literal text around
// them, and the stepping through several fields of one format. The text of
// each field comes from the field engine's entry, field_text.hpp.
#include <optional>
#include <string>
#include <string_view>

#include "numbers/field_description.hpp"
#include "numbers/field_text.hpp"

namespace numbers {

// The current field format: the console's own copy of a format text and a
// cursor into it.
class field_format {
public:
    // Makes `format` the current field format, cursor at its start.
    void set(std::string_view format);

    // The literal text up to the next numeric field at or after the cursor, the
    // field for `value`, and the literal text up to the field after it. The
    // cursor moves to that field, or back to the start after the last one.
    // nullopt when the rest of the format, from the cursor on, holds no
    // numeric field; the cursor then stays where it was.
    //
    // The result grows with the format and is not capped here: a format of
    // n characters gives at most about n + 30 characters, and the console
    // reports a result beyond its text limit as its own error.
    std::optional<std::string> next(double value);

    [[nodiscard]] std::string_view text() const { return format_; }
    [[nodiscard]] std::size_t cursor() const { return cursor_; }

private:
    std::string format_;
    std::size_t cursor_ = 0;
};

// The field description of a format that is one numeric field and nothing
// else (such as "###.##"), for formatting many values with format_value
// without reading the format each time; nullopt for any other format.
std::optional<field_description> sole_field(std::string_view format);

// set followed by next on a fresh format.
std::optional<std::string> format_field(std::string_view format, double value);

}  // namespace numbers
