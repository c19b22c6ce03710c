#include "numbers/field_format.hpp"

#include <cstddef>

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

// Copies literal text from `i` to `out` up to the next field or the end, and
// returns where it stopped.
std::size_t copy_literal(std::string_view format, std::size_t i, std::string& out) {
    while (i < format.size()) {
        if (format[i] == '_') {
            out += i + 1 < format.size() ? format[i + 1] : '_';
            i += 2;
            continue;
        }
        if (field_at(format, i)) return i;
        out += format[i];
        ++i;
    }
    return format.size();
}

}  // namespace

void field_format::set(std::string_view format) {
    format_.assign(format);
    cursor_ = 0;
}

std::optional<std::string> field_format::next(double value) {
    std::string out;
    const std::size_t start = copy_literal(format_, cursor_, out);
    const std::optional<located_field> found = field_at(format_, start);
    if (!found) return std::nullopt;
    append_field_text(out, found->field, value, field_fill::blanks);
    const std::size_t after = copy_literal(format_, found->end, out);
    cursor_ = after < format_.size() ? after : 0;
    return out;
}

std::optional<field_description> sole_field(std::string_view format) {
    const std::optional<located_field> found = field_at(format, 0);
    if (!found || found->end != format.size()) return std::nullopt;
    return found->field;
}

std::optional<std::string> format_field(std::string_view format, double value) {
    field_format f;
    f.set(format);
    return f.next(value);
}

}  // namespace numbers
