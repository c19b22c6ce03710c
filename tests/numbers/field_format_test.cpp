/*
 * Checks how numbers are written into fields described by format texts such as "###.##". Most
 * tables pair a format and a value with the expected text and feed parameterized tests that call
 * format_field. Tests of field_format cover the state it keeps between calls: set() loads a
 * format, and successive calls of next() fill its fields while a cursor moves through the text. A
 * sweep compares the output with a reference worked out in integers, so that the two do not share
 * a rounding method. The last tests bypass doubles and pass hand-made digit strings to
 * lay_out_field.
 */
#include "numbers/field_format.hpp"
#include "support/two_decimal_entries.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/field_layout.hpp"

namespace numbers {
namespace {

// In the expected texts below, '~' stands for one blank so that the widths show.
std::string blanks(std::string text) {
    // The text is taken by value and changed in place, so "~~0.25" comes back as two blanks and
    // 0.25. A real '~' cannot be expected through this helper.
    for (char& c : text)
        if (c == '~') c = ' ';
    return text;
}

struct field_row {
    double value;
    const char* expected;
};

// Each format the calculator uses, with its values and the field texts they give.
struct format_table {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    const char* format;
    std::vector<field_row> rows;
};

// GoogleTest finds this operator through the argument's namespace and prints the format text when
// it names a parameter in its output.
std::ostream& operator<<(std::ostream& os, const format_table& t) { return os << '"' << t.format << '"'; }

class calculator_formats : public ::testing::TestWithParam<format_table> {};

TEST_P(calculator_formats, give_the_field_text) {
    const format_table& t = GetParam();
    for (const field_row& row : t.rows) {
        // format_field returns an optional, and an empty one equals no string, so a format wrongly
        // taken as having no field fails here too.
        EXPECT_EQ(format_field(t.format, row.value), blanks(row.expected)) << '"' << t.format << "\" " << row.value;
    }
}

// The rows go by the binary value, not the decimal text: 2.675 is stored just below itself and
// gives 2.67, while 0.125 is an exact half and goes up to 0.13. A sign survives rounding to zero
// (-0.001 gives -0.00), but -0.0 has none. Text too wide for its field is widened after "%". In
// exponential notation the digits fill the integer positions: 1e17 becomes 100.00E+15, and with a
// minus taking one position -1e20 becomes -10.00E+19.
INSTANTIATE_TEST_SUITE_P(
    fields, calculator_formats,
    ::testing::Values(
        format_table{"two_decimals", "###.##", {
            {0.25, "~~0.25"}, {2.5, "~~2.50"}, {31.99, "~31.99"}, {126, "126.00"}, {0.0, "~~0.00"},
            {-0.0, "~~0.00"}, {0.125, "~~0.13"}, {-0.125, "~-0.13"}, {2.675, "~~2.67"}, {1.005, "~~1.00"},
            {125.995, "126.00"}, {0.005, "~~0.01"}, {0.0049, "~~0.00"}, {0.999, "~~1.00"}, {31.999, "~32.00"},
            {99.995, "100.00"}, {999.996, "%1000.00"}, {1234.5, "%1234.50"}, {9999.996, "%10000.00"},
            {-1.5, "~-1.50"}, {-0.001, "~-0.00"}, {-99.999, "%-100.00"}, {-123.45, "%-123.45"},
            {1e-20, "~~0.00"}, {1e17, "%100.00E+15"}, {-1e20, "%-10.00E+19"}, {1e102, "%100.00E+100"}}},
        format_table{"two_digits", "##", {
            {1, "~1"}, {16, "16"}, {0, "~0"}, {0.4, "~0"}, {0.5, "~1"}, {15.5, "16"}, {99.49, "99"},
            {99.5, "%100"}, {-1, "-1"}, {-10, "%-10"}, {1e19, "%10E+18"}}},
        format_table{"signed_two_digits", "+##", {
            {0, "~+0"}, {5, "~+5"}, {-5, "~-5"}, {12, "+12"}, {-24, "-24"}, {62, "+62"}, {-63, "-63"},
            {99, "+99"}, {100, "%+100"}, {-100, "%-100"}, {-0.4, "~-0"}}}),
    [](const ::testing::TestParamInfo<format_table>& table) { return std::string(table.param.name); });

// A format with one value and the text it gives.
struct field_case {
    const char* format;
    double value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const field_case& c) {
    return os << '"' << c.format << "\" " << c.value << " -> \"" << c.expected << '"';
}

class other_fields : public ::testing::TestWithParam<field_case> {};

TEST_P(other_fields, give_the_field_text) {
    const field_case& c = GetParam();
    // A "%" in the expected text counts as part of the result, so the comparison also checks
    // whether the field was reported as too narrow.
    EXPECT_EQ(format_field(c.format, c.value), blanks(c.expected));
}

// Fields the calculator does not use, read by the same rules.
INSTANTIATE_TEST_SUITE_P(
    fields, other_fields,
    ::testing::Values(
        // No integer positions: no "0" before the point, and a minus that has
        // no position widens the field.
        field_case{".##", 0.25, ".25"}, field_case{"#.##", -0.25, "-.25"}, field_case{".##", -0.25, "%-.25"},
        // A point without decimals.
        field_case{"##.", 12, "12."}, field_case{"+.#", 0.25, "+.3"},
        // The minus takes the only position of "#": the digit still shows.
        field_case{"#", 3, "3"}, field_case{"#", -3, "%-3"}, field_case{"#", -0.4, "%-0"},
        field_case{"#", -0.5, "%-1"}, field_case{"#", 0.5, "1"}, field_case{"#", 9.5, "%10"},
        // A carry through all eighteen digits.
        field_case{"###.##", 999.999999999999, "%1000.00"},
        // Exponential notation: a minus without a position, and a carry past
        // the first mantissa digit, which raises the exponent.
        field_case{"#", -1e20, "%-1E+20"}, field_case{".#", -1e20, "%-.1E+21"},
        field_case{"##", 9.96e19, "%10E+19"}, field_case{"#.#", 1.25e25, "%1.3E+25"}));

// Fields with many decimals, built from their counts.
std::string fraction_format(std::size_t decimals) { return "#." + std::string(decimals, '#'); }

TEST(many_decimals, show_eighteen_significant_digits_then_zeros) {
    // The double nearest 0.1 has the eighteen digits 100000000000000006, which fill the first
    // eighteen decimals; the nineteenth is a padding zero, not a further binary digit.
    EXPECT_EQ(format_field(fraction_format(19), 0.1), "0.1000000000000000060");
    // One decimal more and 0.1 needs exponential notation.
    EXPECT_EQ(format_field(fraction_format(20), 0.1), "%1.00000000000000006000E-01");
    EXPECT_EQ(format_field(fraction_format(38), 1.5), "%1.5" + std::string(37, '0') + "E+00");
}

TEST(many_decimals, tiny_values_keep_their_true_magnitude) {
    // The last decimal is worth 1e-20, so 1.25e-19 is 12.5 of them and rounds up to 13.
    EXPECT_EQ(format_field(fraction_format(20), 1.25e-19), "0." + std::string(18, '0') + "13");
    EXPECT_EQ(format_field(fraction_format(20), 1e-30), "0." + std::string(20, '0'));
    EXPECT_EQ(format_field(fraction_format(37), 1e-30), "0." + std::string(29, '0') + "1" + std::string(7, '0'));
    // The minus takes the only integer position, which leaves no room for the "0" before the
    // point. The sign stays although every decimal is zero.
    EXPECT_EQ(format_field(fraction_format(37), -1e-300), "-." + std::string(37, '0'));
}

struct stepping_case {
    // The values go to one field_format object in order. Both lists must have the same length,
    // because the loop runs over the values and reads the result at the same index.
    const char* format;
    std::vector<double> values;
    std::vector<const char*> results;
};

class stepping : public ::testing::TestWithParam<stepping_case> {};

TEST_P(stepping, takes_the_fields_in_turn_and_starts_again_after_the_end) {
    const stepping_case& c = GetParam();
    field_format f;
    f.set(c.format);
    // One object serves all the values, so each result depends on where the previous call left the
    // cursor. With "##;##" the first call also copies the ";" up to the next field, the second
    // ends the format, and the third begins again and shows ";" once more.
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(f.next(c.values[i]), blanks(c.results[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    formats, stepping,
    ::testing::Values(stepping_case{"X=##", {5, 6}, {"X=~5", "X=~6"}},
                      stepping_case{"##;##", {5, 6, 7}, {"~5;", "~6", "~7;"}},
                      // Literal text before the first field is copied again on every round.
                      stepping_case{"a#b#c", {1, 2, 3}, {"a1b", "2c", "a3b"}},
                      stepping_case{"###.##", {1, 2}, {"~~1.00", "~~2.00"}}));

TEST(field_format_cursor, returns_to_the_start_after_the_last_field) {
    field_format f;
    f.set("<##>[##]");
    ASSERT_TRUE(f.next(1));
    EXPECT_EQ(f.cursor(), 5U);  // at the second field, past the literal ">["
    ASSERT_TRUE(f.next(2));
    // The second call also copies the closing "]", which reaches the end of the format and brings
    // the cursor back to 0.
    EXPECT_EQ(f.cursor(), 0U);
}

TEST(field_format_cursor, set_replaces_the_format_and_rewinds) {
    field_format f;
    f.set("##;##");
    // Leaves the cursor at 3, behind the ";", so that the check after the next set() can tell a
    // rewind from a cursor that had not moved.
    ASSERT_TRUE(f.next(1));
    f.set("+##");
    EXPECT_EQ(f.cursor(), 0U);
    EXPECT_EQ(f.next(3), " +3");
}

TEST(field_format_cursor, keeps_its_own_copy_of_the_format) {
    field_format f;
    {
        std::string temporary = "A=##";
        f.set(temporary);
        // Overwrites the caller's string, which is then destroyed before next() runs. An object
        // that held only a view of it would no longer find "A=##".
        temporary.assign(100, 'x');
    }
    EXPECT_EQ(f.next(4), "A= 4");
}

class no_field : public ::testing::TestWithParam<const char*> {};

TEST_P(no_field, gives_no_result) {
    // A format without a field gives an empty optional instead of its literal text, both from the
    // single call and from the stepping object, whose cursor stays at 0.
    EXPECT_EQ(format_field(GetParam(), 1.0), std::nullopt);
    field_format f;
    f.set(GetParam());
    EXPECT_EQ(f.next(1.0), std::nullopt);
    EXPECT_EQ(f.cursor(), 0U);
}

// "+" and "." need a "#" to form a field, and "_" turns the character after it into literal text,
// so "_#" holds no field either.
INSTANTIATE_TEST_SUITE_P(formats, no_field,
                         ::testing::Values("", "letters", "+", ".", "+.", "a+b.c", "_#", "x_#_+_.", "_", "**$$,^^^^!&\\-",
                                           "............", "++++++++"));

struct literal_case {
    const char* format;
    const char* expected;  // for the value 5
};

class literal_text : public ::testing::TestWithParam<literal_case> {};

TEST_P(literal_text, is_copied_around_the_field) { EXPECT_EQ(format_field(GetParam().format, 5), blanks(GetParam().expected)); }

// "_" is dropped and the next character copied as it is: "_#=##" shows "#=" and then the field.
// With nothing after it, a final "_" shows itself, which is why "##_" and "##__" give the same
// text.
INSTANTIATE_TEST_SUITE_P(
    formats, literal_text,
    ::testing::Values(literal_case{"Ratio ##!", "Ratio~~5!"}, literal_case{"_#=##", "#=~5"},
                      literal_case{"##_", "~5_"}, literal_case{"##__", "~5_"}, literal_case{"##_#", "~5#"},
                      literal_case{"[_ ##]", "[~~5]"},
                      // The further field characters are literal text here.
                      literal_case{"**##", "**~5"}, literal_case{"$$##", "$$~5"}, literal_case{"##^^^^", "~5^^^^"},
                      literal_case{"##-", "~5-"}, literal_case{"!&\\##", "!&\\~5"},
                      // "," and a "+" after the digits end the field; the text after
                      // it runs up to the next field.
                      literal_case{"#,##", "5,"}, literal_case{"##+", "~5+"}, literal_case{"a+b##", "a+b~5"},
                      // A point with no "#" around it is literal.
                      literal_case{"x. ##", "x.~~5"}));

TEST(not_finite, shows_the_marker_and_a_word) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The word is right-aligned in the field's width behind the marker: six positions hold three
    // blanks and INF. In narrower fields the word is shown whole and the text grows. NAN carries
    // no sign, even when the value's sign bit is set.
    EXPECT_EQ(format_field("###.##", inf), "%   INF");
    EXPECT_EQ(format_field("###.##", -inf), "%  -INF");
    EXPECT_EQ(format_field("+##", inf), "%+INF");
    EXPECT_EQ(format_field("#", -inf), "%-INF");
    EXPECT_EQ(format_field("(##)", std::numeric_limits<double>::quiet_NaN()), "(%NAN)");
    EXPECT_EQ(format_field("###.##", -std::numeric_limits<double>::quiet_NaN()), "%   NAN");
}

// Strange and long formats: the engine neither crashes nor loops, and the
// result grows with the format only by the widened field.
TEST(strange_formats, random_bytes_stay_bounded) {
    // The fixed seed makes each run draw the same formats and values, so a failure can be
    // repeated.
    std::mt19937 random(20240611);
    // "#" occurs several times so that more of the random formats contain a field.
    const std::string alphabet = "#+.#_,*$^-!&\\ aX#.#";
    const std::vector<double> values = {0, -0.0, 1, -1, 0.5, 2.675, 1e17, -1e300, 1e-300, 4.9e-324, 1.7976931348623157e308,
                                        std::numeric_limits<double>::infinity(), std::nan("")};
    for (int round = 0; round < 2000; ++round) {
        std::string format;
        const auto length = random() % 40;
        for (unsigned i = 0; i < length; ++i) {
            // Every fourth round draws from all 256 byte values, including the null byte; the
            // other rounds use the characters that matter to the format reader.
            format += round % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        field_format f;
        f.set(format);
        for (int step = 0; step < 4; ++step) {
            const auto result = f.next(values[random() % values.size()]);
            // Without a field there is nothing to step through, so the round ends.
            if (!result) break;
            EXPECT_LE(result->size(), format.size() + 30) << format;
            // A cursor that reaches the end goes back to 0, so between calls it lies inside the
            // format.
            EXPECT_LT(f.cursor(), std::max<std::size_t>(format.size(), 1)) << format;
        }
    }
}

TEST(strange_formats, long_formats_give_long_results_for_the_console_to_refuse) {
    const std::string wide(40000, '#');
    const auto integer = format_field(wide, -1.5);
    ASSERT_TRUE(integer);
    // The field is as wide as the format, with no marker. The value -1.5 rounds away from zero,
    // and the blanks stand before the minus.
    EXPECT_EQ(integer->size(), wide.size());
    EXPECT_EQ(integer->substr(integer->size() - 3), " -2");

    const std::string fraction = "#." + std::string(40000, '#');
    const auto exponential = format_field(fraction, 1.5);
    ASSERT_TRUE(exponential);
    EXPECT_EQ(exponential->size(), fraction.size() + 5);  // "%" and "E+00"
    EXPECT_EQ(exponential->substr(0, 5), "%1.50");

    EXPECT_EQ(format_field(std::string(100000, '.') + std::string(100000, '_'), 1), std::nullopt);
    const auto literal = format_field(std::string(50000, 'x') + "#", 1);
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->size(), 50001U);
}

// The text "###.##" must show for a positive double below 1000, from the
// double's exact binary value m / 2^s: hundredths = m * 100 / 2^s rounded half
// up, in integers.
std::string exact_two_decimals(double v) {
    int binary_exponent = 0;
    const double fraction = std::frexp(v, &binary_exponent);
    // The fraction lies in [0.5, 1), so m has 53 bits and the conversion drops nothing. For 0.125
    // the fraction is 0.5 and the exponent -2, giving m = 2^52 and s = 55.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // exact
    const int s = 53 - binary_exponent;
    // Within these bounds both shifts below are defined, and they admit values from 2^-8 up.
    if (s < 1 || s > 60) ADD_FAILURE() << "value out of the sweep's range: " << v;
    // Adding half of 2^s before the shift rounds halves up: for 0.125 this is 12.5 + 0.5 = 13. The
    // product stays below 2^60 and the added half is at most 2^59, so the sum fits in 64 bits.
    const std::uint64_t hundredths = (m * 100 + (std::uint64_t{1} << (s - 1))) >> s;
    std::string decimals = std::to_string(hundredths % 100);
    // Keeps the zero in texts such as 1.05, where the remainder is the single digit 5.
    if (decimals.size() < 2) decimals.insert(decimals.begin(), '0');
    std::string text = std::to_string(hundredths / 100) + "." + decimals;
    // "###.##" has six positions, so 1000.00 with its seven characters gets the marker.
    if (text.size() > 6) return "%" + text;
    return std::string(6 - text.size(), ' ') + text;
}

TEST(two_decimal_sweep, every_harmonic_of_every_entry_matches_the_exact_value_rounded) {
    int mismatches = 0;
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const double entry = two_decimal.value;
        // The divisor is a power of two, so the division adds no rounding error. An entry of 2.7
        // is divided by 2, and its third harmonic is 3 x 1.35 = 4.05.
        const double base_harm = entry < 2 ? 1 : entry < 4 ? 2 : entry < 8 ? 4 : entry < 16 ? 8 : 16;
        const double ratio = entry / base_harm;
        for (int h = 1; h <= 63; ++h) {
            const double value = h * ratio;
            const auto shown = format_field("###.##", value);
            // The count rises only on a mismatch. The first ten are reported in detail, the rest
            // only counted, so that a broad failure does not flood the output.
            if (shown != exact_two_decimals(value) && ++mismatches <= 10) {
                ADD_FAILURE() << "entry " << entry << " harmonic " << h << ": " << shown.value_or("(none)")
                              << " for " << exact_two_decimals(value);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Tests the reference by itself against known texts, so that the sweep does not rest on an
// unchecked calculation.
TEST(two_decimal_sweep, the_reference_rounds_exact_halves_up) {
    EXPECT_EQ(exact_two_decimals(0.125), "  0.13");
    EXPECT_EQ(exact_two_decimals(2.675), "  2.67");
    EXPECT_EQ(exact_two_decimals(999.996), "%1000.00");
}

// Digit strings laid out directly: roundings that no double of a short decimal
// text reaches.
digit_string digits(const char* significant, int exponent, bool negative = false) {
    digit_string d;
    d.negative = negative;
    // The point stands before the first digit: digits "5" with exponent -2 mean 0.5 x 10^-2 =
    // 0.005.
    d.exponent = exponent;
    // Stops at the end of the text or after the last position of the array; positions not given
    // keep what a new digit_string holds.
    for (std::size_t i = 0; significant[i] != '\0' && i < d.digits.size(); ++i) d.digits[i] = significant[i];
    return d;
}

TEST(lay_out_field, rounds_on_the_digits_with_the_carry) {
    // The description of "###.##": six wide, three integer positions, two decimals, with a point
    // and no plus sign.
    const field_description two_decimals{6, 3, 2, true, false};
    // The third decimal is 4, so the value rounds down. Rounding in steps would let the nines
    // behind it carry up to 1000.00.
    EXPECT_EQ(lay_out_field(two_decimals, digits("999994999999999999", 3)), "999.99");
    EXPECT_EQ(lay_out_field(two_decimals, digits("999995", 3)), "%1000.00");
    EXPECT_EQ(lay_out_field(two_decimals, digits("999995", 3, true)), "%-1000.00");
    EXPECT_EQ(lay_out_field(two_decimals, digits("5", -2)), "  0.01");  // 0.005
    EXPECT_EQ(lay_out_field(two_decimals, digits("5", -3)), "  0.00");  // 0.0005
    // Below the clamp the digits no longer count.
    EXPECT_EQ(lay_out_field(two_decimals, digits("999999999999999999", -400, true)), " -0.00");
}

TEST(lay_out_field, exponential_notation_uses_three_digits_from_one_hundred) {
    const field_description two_digits{2, 2, 0, false, false};
    // The value is 1.2345 x 10^100, but two integer digits are shown, so the exponent drops to 99
    // and keeps two digits.
    EXPECT_EQ(lay_out_field(two_digits, digits("12345", 101)), "%12E+99");
    // 99.5E+99 rounds to 100E+99, which has one digit too many; it becomes 10E+100, and the carry
    // alone brings in the third exponent digit.
    EXPECT_EQ(lay_out_field(two_digits, digits("995", 101)), "%10E+100");
    EXPECT_EQ(lay_out_field(two_digits, digits("12345", 102)), "%12E+100");
    const field_description many_decimals{30, 1, 28, true, false};
    EXPECT_EQ(lay_out_field(many_decimals, digits("12", -5)), "%1.2" + std::string(27, '0') + "E-06");
}

}  // namespace
}  // namespace numbers
