/*
 * Picks the layout for finite or non-finite values and appends its text, with or without leading
 * blanks.
 */
#include "numbers/field_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"

namespace numbers {

void append_laid_out_field(std::string& out, const field_description& field, double value, field_fill fill) {
    const std::string laid_out =
        std::isfinite(value) ? lay_out_field(field, number_to_digits(value)) : lay_out_non_finite(field, value);
    std::string_view shown = laid_out;
    // A search that finds only blanks returns npos; min cuts it to the size, since remove_prefix
    // beyond the end is undefined.
    if (fill == field_fill::none) shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    out += shown;
}

std::string format_value(const field_description& field, double value) {
    std::string out;
    append_field_text(out, field, value, field_fill::blanks);
    return out;
}

}  // namespace numbers
