// The field engine's one entry: the text of a value with the blanks that
// right-align it or without them, from the shortcut or the general path,
// appended after whatever the output already holds.
#include "numbers/field_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"

namespace numbers {
namespace {

constexpr field_description value_field{6, 3, 2, true, false};  // ###.##
constexpr field_description shift_field{3, 2, 0, false, true};  // +##
constexpr field_description wide_field{8, 1, 6, true, false};    // #.######, beyond the shortcut

struct entry_case {
    field_description field;
    double value;
    const char* with_blanks;
    const char* without_blanks;
};

// Each path, and each way a text can begin: blanks, a sign, a digit, the
// overflow marker (before the widened field, or before blanks and "INF").
const entry_case cases[] = {
    {value_field, 2.7, "  2.70", "2.70"},
    {value_field, -0.004, " -0.00", "-0.00"},
    {value_field, 0.125, "  0.13", "0.13"},  // an exact half, rounded up
    {value_field, 999.995, "%1000.00", "%1000.00"},
    {value_field, 123.456, "123.46", "123.46"},
    {shift_field, 5.0, " +5", "+5"},
    {shift_field, -12.0, "-12", "-12"},
    {shift_field, 0.0, " +0", "+0"},
    {wide_field, 0.5, "0.500000", "0.500000"},
    {value_field, std::numeric_limits<double>::infinity(), "%   INF", "%   INF"},
    {shift_field, -std::numeric_limits<double>::infinity(), "%-INF", "%-INF"},
};

TEST(append_field_text, appends_the_text_with_or_without_its_blanks) {
    for (const entry_case& c : cases) {
        std::string out = "x";
        append_field_text(out, c.field, c.value, field_fill::blanks);
        EXPECT_EQ(out, std::string("x") + c.with_blanks) << c.value;
        out = "x";
        append_field_text(out, c.field, c.value, field_fill::none);
        EXPECT_EQ(out, std::string("x") + c.without_blanks) << c.value;
        EXPECT_EQ(format_value(c.field, c.value), c.with_blanks) << c.value;
    }
}

// Without blanks, the general path's text from its first character that is
// not a blank, for values on both sides of the shortcut's reach.
TEST(append_field_text, drops_only_the_leading_blanks_of_the_general_text) {
    for (const double v : {0.0, 0.001, 0x1p-12, 0x1p36, 1e17, -1e17, 2.675, -99.995, 0.5, -0.4, 1e-300}) {
        for (const field_description& f : {value_field, shift_field, wide_field}) {
            const std::string general = lay_out_field(f, number_to_digits(v));
            std::string out;
            append_field_text(out, f, v, field_fill::none);
            EXPECT_EQ(out, general.substr(general.find_first_not_of(' '))) << v << " in width " << f.width;
            out.clear();
            append_field_text(out, f, v, field_fill::blanks);
            EXPECT_EQ(out, general) << v << " in width " << f.width;
        }
    }
}

}  // namespace
}  // namespace numbers
