#include "numbers/field_format.hpp"

#include <cstddef>
#include <utility>

namespace numbers {

namespace {

// A format is read as literal text and numeric fields. A field is an optional
// "+", the "#" of the integer positions, then an optional "." and the "#" of the
// decimal positions, with at least one "#" in all. Only "#", "+" and "." are
// field characters: "**", "$$", ",", "^", a sign after the digits, "!", "&" and
// "\" are copied as literal text like any other character, and so are a "+" or
// a "." that no "#" follows. "_" copies the character after it as literal text;
// a "_" at the very end copies itself.

struct located_field {
    field_description field;
    std::size_t end = 0;  // index just after the field
};

std::optional<located_field> field_at(std::string_view format, std::size_t i) {
    const auto is = [&](std::size_t at, char c) { return at < format.size() && format[at] == c; };
    located_field found;
    field_description& f = found.field;
    std::size_t j = i;
    if (is(j, '+')) {
        f.leading_plus = true;
        ++j;
    }
    while (is(j, '#')) {
        ++f.integer_positions;
        ++j;
    }
    // A point belongs to the field after integer positions, or before decimal
    // ones; "##." is a field with a point and no decimals.
    if (is(j, '.') && (f.integer_positions > 0 || is(j + 1, '#'))) {
        f.point = true;
        ++j;
        while (is(j, '#')) {
            ++f.decimal_positions;
            ++j;
        }
    }
    if (f.integer_positions + f.decimal_positions == 0) return std::nullopt;
    f.width = static_cast<long long>(j - i);
    found.end = j;
    return found;
}

// Where the literal text copied ahead stopped, and the field there (nullopt
// at the end of the format).
struct literal_end {
    std::size_t at = 0;
    std::optional<located_field> field;
};

// Copies literal text from `i` to `out` up to the next field or the end, and
// returns where it stopped and the field found there, read once.
literal_end copy_literal(std::string_view format, std::size_t i, std::string& out) {
    while (i < format.size()) {
        if (format[i] == '_') {
            out += i + 1 < format.size() ? format[i + 1] : '_';
            i += 2;
            continue;
        }
        if (std::optional<located_field> found = field_at(format, i)) return {i, found};
        out += format[i];
        ++i;
    }
    return {format.size(), std::nullopt};
}

// The text of the next field at or after `cursor` with the literal text around
// it, and the cursor after it (back at 0 after the last field); nullopt
// where no field lies ahead.
struct field_step {
    std::string text;
    std::size_t cursor = 0;
};

std::optional<field_step> step(std::string_view format, std::size_t cursor, double value) {
    field_step result;
    const literal_end before = copy_literal(format, cursor, result.text);
    if (!before.field) return std::nullopt;
    append_field_text(result.text, before.field->field, value, field_fill::blanks);
    const std::size_t after = copy_literal(format, before.field->end, result.text).at;
    result.cursor = after < format.size() ? after : 0;
    return result;
}

}  // namespace

void field_format::set(std::string_view format) {
    format_.assign(format);
    cursor_ = 0;
}

std::optional<std::string> field_format::next(double value) {
    std::optional<field_step> taken = step(format_, cursor_, value);
    if (!taken) return std::nullopt;
    cursor_ = taken->cursor;
    return std::move(taken->text);
}

std::optional<field_description> sole_field(std::string_view format) {
    const std::optional<located_field> found = field_at(format, 0);
    if (!found || found->end != format.size()) return std::nullopt;
    return found->field;
}

std::optional<std::string> format_field(std::string_view format, double value) {
    // As set followed by next, without a copy of the format.
    std::optional<field_step> taken = step(format, 0, value);
    if (!taken) return std::nullopt;
    return std::move(taken->text);
}

}  // namespace numbers
