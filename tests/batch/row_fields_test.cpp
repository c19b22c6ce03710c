// The plain-text rows' own writers against the field engine's general path
// (18 digits in extended arithmetic, then the layout): the same text for every
// two-decimal entry, its four panel fields and its 63 new positions, and for
// values next to every kind of rounding half; and the pieces the rows are
// made with: the output buffer and the search for a line's end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input_lines.hpp"
#include "batch/output_buffer.hpp"
#include "batch/row_fields.hpp"
#include "calculator/screen_texts.hpp"
#include "calculator/transposition.hpp"
#include "numbers/field_format.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/field_text.hpp"
#include "numbers/number_digits.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

// The general path's text without the blanks that right-align it, and
// without its plus where JSON drops it (the engine's own text for values
// that are not finite, which have no digits).
std::string general(std::string_view format, double value, bool plus = true) {
    const numbers::field_description field = *numbers::sole_field(format);
    std::string text;
    if (std::isfinite(value)) text = numbers::lay_out_field(field, numbers::number_to_digits(value));
    else numbers::append_field_text(text, field, value, numbers::field_fill::none);
    text.erase(0, text.find_first_not_of(' '));
    if (!plus && text.starts_with('+')) text.erase(0, 1);
    return text;
}

std::string value_text(double value) {
    batch::output_buffer out;
    batch::append_value_field(out, value);
    return std::string(out.view());
}

::testing::AssertionResult same_value_text(double value) {
    const std::string expected = general(calculator::value_format, value);
    const std::string shown = value_text(value);
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "value " << std::hexfloat << value << std::defaultfloat << " (" << value
                                         << "): row '" << shown << "', general '" << expected << "'";
}

std::vector<std::string> split_tabs(std::string_view row) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= row.size();) {
        const std::size_t end = std::min(row.find('\t', at), row.size());
        parts.emplace_back(row.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

TEST(row_fields, write_every_two_decimal_entry_and_its_table_as_the_field_engine) {
    for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) {
        const calculator::transposition_result shift = calculator::compute_transposition(entry.value);
        ASSERT_TRUE(same_value_text(entry.value)) << entry.text;

        batch::output_buffer out;
        batch::append_new_positions(out, shift, '\t', '\t');
        const std::vector<std::string> positions = split_tabs(out.view());
        ASSERT_EQ(positions.size(), calculator::harmonic_count + 1U) << entry.text;  // an empty one before the first tab
        for (int h = 1; h <= calculator::harmonic_count; ++h) {
            ASSERT_EQ(positions[static_cast<std::size_t>(h)], general(calculator::value_format, calculator::new_harm(shift, h)))
                << entry.text << " harmonic " << h;
        }
    }
}

TEST(row_fields, write_values_next_to_rounding_halves_as_the_field_engine) {
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<int> hundredths(25, 99'999);
    std::uniform_int_distribution<int> ulps(-40, 40);
    std::uniform_real_distribution<double> anywhere(0.0, 1100.0);
    for (int i = 0; i < 100'000; ++i) {
        // A half of the last decimal, an exact one among them (the odd
        // multiples of 1/8), moved a few units in the last place.
        double near = (hundredths(random) + 0.5) / 100;
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) near = std::nextafter(near, n > 0 ? 2000.0 : 0.0);
        ASSERT_TRUE(same_value_text(near));
        ASSERT_TRUE(same_value_text(anywhere(random)));
        ASSERT_TRUE(same_value_text(-anywhere(random)));
    }
    for (int eighths = 1; eighths < 1000 * 8; eighths += 2) ASSERT_TRUE(same_value_text(eighths / 8.0));
    for (const double v : {0.0, -0.0, 0.1, 0.099999, 0.249999, 0.25, 511.999, 512.0, 999.994, 999.995, 999.996, 1000.0,
                           1e300, 1e-300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_TRUE(same_value_text(v));
    }
}

::testing::AssertionResult same_positions(double ratio) {
    calculator::transposition_result shift;
    shift.ratio = ratio;
    batch::output_buffer out;
    batch::append_new_positions(out, shift, '[', ',');
    std::string expected;
    for (int h = 1; h <= calculator::harmonic_count; ++h)
        expected += (h == 1 ? "[" : ",") + general(calculator::value_format, h * ratio);
    if (out.view() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ratio " << std::hexfloat << ratio << std::defaultfloat << ": row '"
                                         << out.view() << "', general '" << expected << "'";
}

TEST(row_fields, write_the_new_positions_of_any_ratio_as_the_field_engine) {
    // Ratios from 1 to 2 that put some harmonic's position on a half of the
    // last decimal or a few units in the last place from one, and any ratio.
    std::mt19937_64 random(20261226);
    std::uniform_int_distribution<int> harmonic(1, calculator::harmonic_count);
    std::uniform_int_distribution<int> ulps(-8, 8);
    std::uniform_real_distribution<double> from_1_to_2(1.0, 2.0);
    for (int i = 0; i < 5'000; ++i) {
        const int h = harmonic(random);
        std::uniform_int_distribution<int> halves(100 * h, 200 * h - 1);
        double ratio = (halves(random) + 0.5) / (100.0 * h);
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) ratio = std::nextafter(ratio, n > 0 ? 2.0 : 1.0);
        ASSERT_TRUE(same_positions(ratio));
        ASSERT_TRUE(same_positions(from_1_to_2(random)));
    }
    // Ratios the calculator does not make, whose positions leave the common
    // values: each then tested on its own.
    for (const double ratio : {0.001, 0.2, 0.25, 0.999, 2.0, 7.0, 8.13, 15.99, 16.0, 20.5}) {
        EXPECT_TRUE(same_positions(ratio));
    }
}

TEST(row_fields, write_whole_numbers_with_the_fields_sign_and_width) {
    for (int v = -1200; v <= 1200; ++v) {
        batch::output_buffer base;
        batch::append_base_harm_field(base, v);
        ASSERT_EQ(base.view(), general(calculator::base_harm_format, v)) << v;
        for (const bool plus : {true, false}) {
            batch::output_buffer shift;
            batch::append_shift_field(shift, v, plus ? batch::plus_sign::kept : batch::plus_sign::dropped);
            ASSERT_EQ(shift.view(), general(calculator::shift_format, v, plus)) << v;
        }
    }
}

TEST(output_buffer, keeps_what_it_holds_as_it_grows) {
    batch::output_buffer out(4);
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string piece = std::to_string(i) + (i % 3 == 0 ? "\t" : " ");
        out += piece;
        out.append(static_cast<std::size_t>(i % 5), '.');
        expected += piece + std::string(static_cast<std::size_t>(i % 5), '.');
        char* const room = out.room(3);
        room[0] = 'x';
        out.written(1);
        expected += 'x';
    }
    EXPECT_EQ(out.view(), expected);
    out.clear();
    EXPECT_TRUE(out.empty());
}

TEST(input_lines, find_a_line_feed_wherever_it_stands) {
    for (std::size_t length = 0; length <= 24; ++length) {
        for (std::size_t feed = 0; feed <= length; ++feed) {
            // Line feeds at `feed` and, for some, again later; bytes that
            // differ from a line feed by one bit around them.
            std::string bytes(length, '\x0b');
            for (std::size_t i = 0; i < length; i += 3) bytes[i] = static_cast<char>(0x8a);
            if (feed < length) bytes[feed] = '\n';
            if (feed + 2 < length) bytes[feed + 2] = '\n';
            EXPECT_EQ(batch::find_line_feed(bytes), bytes.find('\n')) << length << " " << feed;
        }
    }
}

}  // namespace
