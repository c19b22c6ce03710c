#pragma once
// The field engine's one entry: the text of a double in a numeric field, from
// the shortcut for the common fixed-notation fields (fast_field.hpp) or, where
// it declines, from the general path (field_layout.hpp), with the very same
// text either way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "numbers/fast_field.hpp"
#include "numbers/field_description.hpp"

namespace numbers {

// Whether the text is right-aligned with blanks in the field's width, as the
// screen shows it, or comes without those blanks. (The overflow marker "%"
// stays in front of any blanks after it.)
enum class field_fill : std::uint8_t { blanks, none };

// The general path of append_field_text, for what the shortcut declines.
void append_laid_out_field(std::string& out, const field_description& field, double value, field_fill fill);

// Appends the field text of `value` to `out`, in place. Inline, so that the
// shortcut's common case costs its callers no call.
inline void append_field_text(std::string& out, const field_description& field, double value, field_fill fill) {
    const std::size_t at = out.size();
    if (fill == field_fill::none) {
        // Written where it stays, so that no copy of it is read back at once.
        out.resize(at + fast_field_room);
        const std::size_t written = fast_field_text(field, value, out.data() + at);
        out.resize(at + written);
        if (written != 0) return;
    } else {
        char text[fast_field_room];
        if (const std::size_t written = fast_field_text(field, value, text)) {
            const auto length = static_cast<long long>(written);
            out.append(static_cast<std::size_t>(field.width > length ? field.width - length : 0), ' ');
            out.append(text, written);
            return;
        }
    }
    append_laid_out_field(out, field, value, fill);
}

// The field text of any double, right-aligned in its field.
std::string format_value(const field_description& field, double value);

}  // namespace numbers
