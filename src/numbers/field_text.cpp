#include "numbers/field_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "numbers/fast_field.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"

namespace numbers {
namespace {

// The general path, apart so that the shortcut's callers stay lean.
[[gnu::noinline]] void append_laid_out(std::string& out, const field_description& field, double value,
                                       field_fill fill) {
    const std::string laid_out =
        std::isfinite(value) ? lay_out_field(field, number_to_digits(value)) : lay_out_non_finite(field, value);
    std::string_view shown = laid_out;
    if (fill == field_fill::none) shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    out += shown;
}

}  // namespace

void append_field_text(std::string& out, const field_description& field, double value, field_fill fill) {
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
    append_laid_out(out, field, value, fill);
}

std::string format_value(const field_description& field, double value) {
    std::string out;
    append_field_text(out, field, value, field_fill::blanks);
    return out;
}

}  // namespace numbers
