// The calculator on the in-memory platform: what each cycle leaves on the
// screen, cell by cell and colour by colour.
#include "calculator/run_calculator.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "numbers/float_faults.hpp"
#include "support/two_decimal_entries.hpp"
#include "support/worked_examples.hpp"
#include "support/fake_platform.hpp"
#include "support/screen_check.hpp"
#include "quoted_reports.hpp"

namespace calculator {
namespace {

using test_support::fake_platform;
namespace keys = test_support::keys;

constexpr std::uint8_t normal = 0x07;  // light grey on black
constexpr std::uint8_t red = 0x47;     // light grey on red

// Runs the calculator over the typed entries until the keys run out or it ends.
class calculator_session : public testing::Test {
protected:
    void enter(std::string_view entry) {
        io.type(entry);
        io.press(keys::enter);
    }

    void run() {
        console::console con(io);
        try {
            run_calculator(con);
        } catch (const test_support::keys_exhausted&) {
        } catch (const test_support::program_ended&) {
        }
    }

    [[nodiscard]] const console::cell& at(int row, int column) const {
        return io.last().cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    // Columns first..last of a row of the last screen.
    [[nodiscard]] std::string text(int row, int first, int last) const {
        return io.row_text(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    }
    [[nodiscard]] bool all_attributes(int row, int first, int last, std::uint8_t attribute) const {
        for (int c = first; c <= last; ++c)
            if (at(row, c).attribute != attribute) return false;
        return true;
    }
    // The text and colour of the table value of harmonic h.
    [[nodiscard]] std::string value_of(int h) const {
        return text(8 + (h - 1) % 16, 12 + 18 * ((h - 1) / 16), 17 + 18 * ((h - 1) / 16));
    }
    [[nodiscard]] std::uint8_t colour_of(int h) const {
        return at(8 + (h - 1) % 16, 12 + 18 * ((h - 1) / 16)).attribute;
    }
    [[nodiscard]] std::vector<int> red_cells() const {
        std::vector<int> reds;
        for (int h = 1; h <= 63; ++h)
            if (colour_of(h) == red) reds.push_back(h);
        return reds;
    }

    fake_platform io;
};

TEST_F(calculator_session, start_screen_shows_title_hints_and_prompt) {
    run();
    EXPECT_EQ(test_support::joined(test_support::start_screen_differences(test_support::frame_screen(io.last()))), "");
}

TEST(table_row_text, numbers_end_in_columns_9_27_45_and_63) {
    EXPECT_EQ(table_row_text(1), "        1                17                33                49           ");
    EXPECT_EQ(table_row_text(16), "       16                32                48           ");
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(table_row_text(k).size(), 74U);
}

class accepted_entries : public calculator_session, public testing::WithParamInterface<test_support::worked_example> {};

TEST_P(accepted_entries, draw_panel_table_and_one_red_cell) {
    const test_support::worked_example& e = GetParam();
    enter(e.entry);
    run();
    EXPECT_EQ(test_support::joined(test_support::worked_example_differences(test_support::frame_screen(io.last()), e)),
              "");
}

INSTANTIATE_TEST_SUITE_P(worked_examples, accepted_entries, testing::ValuesIn(test_support::worked_examples),
                         [](const testing::TestParamInfo<test_support::worked_example>& p) {
                             return test_support::entry_name(p.param.entry);
                         });

TEST_F(calculator_session, table_values_after_2_7) {
    enter("2.7");
    run();
    EXPECT_EQ(value_of(1), "  1.35");
    EXPECT_EQ(value_of(3), "  4.05");
    EXPECT_EQ(value_of(30), " 40.50");
    EXPECT_EQ(value_of(63), " 85.05");
    EXPECT_EQ(text(23, 64, 74), std::string(11, ' '));  // no harmonic 64
}

TEST_F(calculator_session, largest_value_of_a_two_decimal_entry_fits_its_field) {
    enter("31.99");
    run();
    EXPECT_EQ(value_of(63), "125.96");
}

TEST_F(calculator_session, entry_31_999_shows_32_00_and_126_00) {
    enter("31.999");
    run();
    EXPECT_EQ(text(5, 15, 20), " 32.00");
    EXPECT_EQ(value_of(63), "126.00");  // 125.9960625
}

TEST_F(calculator_session, a_new_entry_moves_the_highlight) {
    enter("1.5");
    enter("5");
    run();
    EXPECT_EQ(red_cells(), std::vector<int>{4});
    EXPECT_EQ(value_of(1), "  1.25");
}

TEST_F(calculator_session, rejected_entries_redraw_only_the_prompt_rows) {
    enter("2.7");
    io.press(keys::f1);  // something to wait on: the screen after 2.7 is shown
    io.press(keys::backspace);
    run();
    const console::grid after_accept = io.last().cells;

    fake_platform second;
    for (std::string_view entry : {"2.7", "40", "0.2499", "-3", "32"}) {
        second.type(entry);
        second.press(keys::enter);
    }
    console::console con(second);
    try {
        run_calculator(con);
    } catch (const test_support::keys_exhausted&) {
    }
    const console::grid& after_rejects = second.last().cells;
    for (int row = 1; row <= 25; ++row) {
        if (row == 3 || row == 4) continue;
        EXPECT_EQ(after_rejects[static_cast<std::size_t>(row - 1)], after_accept[static_cast<std::size_t>(row - 1)]) << row;
    }
}

TEST_F(calculator_session, rejected_entry_before_any_accepted_leaves_rows_5_to_23_empty) {
    enter("0.2");
    run();
    for (int row = 5; row <= 23; ++row) EXPECT_EQ(io.row_text(row), std::string(80, ' ')) << row;
}

TEST_F(calculator_session, long_entry_wraps_and_stays_past_the_prompt_rows) {
    const std::string entry = "2.7" + std::string(40, 'x');  // 43 characters from column 43
    enter(entry);
    run();
    // Columns 78-80 of row 3 and 1-5 of row 4 lie outside the redrawn hint
    // lines, so the echo stays there.
    EXPECT_EQ(text(3, 43, 80), std::string(14, ' ') + "(Range: 0.25 - 31.99)xxx");
    EXPECT_EQ(text(4, 1, 5), "xxxxx");
    EXPECT_EQ(red_cells(), std::vector<int>{2});
}

class quitting_entries : public calculator_session, public testing::WithParamInterface<std::string_view> {};

TEST_P(quitting_entries, clear_the_screen_and_end_with_status_0) {
    enter("2.7");
    enter(GetParam());
    run();
    EXPECT_EQ(io.end_status(), 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(io.row_text(row), std::string(80, ' ')) << row;
        EXPECT_TRUE(all_attributes(row, 1, 80, normal)) << row;
    }
    EXPECT_EQ(io.last().cursor.position, (console::screen_position{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(zero_readings, quitting_entries,
                         testing::Values("", "0", "-0", "   ", "abc", "-", "&H10000", "0E5000"));

TEST_F(calculator_session, an_entry_too_large_for_a_double_reports_error_6) {
    enter("2.7");
    enter("1E400");
    run();
    EXPECT_EQ(io.end_status(), 0);
    // The entry's new line left the cursor on row 4; the report starts a row
    // lower, over the panel, in light grey on black, with no line end after it.
    std::smatch report;
    const std::string row5 = io.row_text(5);
    ASSERT_TRUE(std::regex_search(row5, report, std::regex("^Error 6 at pgm-ctr: 90"))) << row5;
    const int length = static_cast<int>(report.length());
    EXPECT_TRUE(all_attributes(5, 1, length, normal));
    EXPECT_EQ(io.last().cursor.position, (console::screen_position{5, length + 1}));
}

// The README and the manual page show the report of an entry too large to
// hold; it must be the one the program gives.
TEST_F(calculator_session, the_report_the_documents_quote_is_the_one_shown) {
    enter("1E400");
    run();
    const std::string report = "Error 6 at pgm-ctr: 90";
    EXPECT_EQ(io.row_text(5).substr(0, report.size() + 1), report + " ");
    for (const auto* quoted : {&test_support::readme_reports, &test_support::manual_reports}) {
        EXPECT_FALSE(quoted->empty()) << "no report quoted";
        for (const std::string_view text : *quoted) EXPECT_EQ(text, report);
    }
}

}  // namespace
}  // namespace calculator

namespace calculator {
namespace {

// A paste: many entries at once, with edits, rejected values and a bad one.
void paste_entries(fake_platform& io, int count) {
    for (int i = 0; i < count; ++i) {
        std::string entry = std::to_string(1 + i % 31) + '.' + std::to_string(i % 100);
        if (i % 7 == 3) entry = "40";                      // rejected
        if (i % 11 == 5) entry += "9\b";                   // an edit
        if (i % 13 == 8) entry = "123\x1b" + entry;       // erased, typed anew
        io.type(entry);
        io.press(keys::enter);
    }
}

// Runs the calculator over a paste of `count` entries, and the quit after it
// if asked; the frames shown.
fake_platform run_paste(bool keys_reported_waiting, int count, bool quit) {
    fake_platform io;
    io.report_waiting_keys(keys_reported_waiting);
    paste_entries(io, count);
    if (quit) io.press(keys::enter);  // the empty entry
    console::console con(io);
    try {
        run_calculator(con);
    } catch (const test_support::program_ended&) {
    } catch (const test_support::keys_exhausted&) {
    }
    return io;
}

TEST(input_running_ahead, a_paste_of_1000_entries_shows_the_final_screen_with_few_presents) {
    for (const bool quit : {false, true}) {
        const fake_platform typed = run_paste(false, 1000, quit);
        const fake_platform pasted = run_paste(true, 1000, quit);
        EXPECT_EQ(pasted.end_status(), quit ? 0 : -1);
        EXPECT_EQ(typed.end_status(), pasted.end_status());
        EXPECT_TRUE(pasted.last().cells == typed.last().cells) << "quit " << quit;
        EXPECT_EQ(pasted.last().cursor, typed.last().cursor);
        EXPECT_GT(typed.presents(), 5000u);
        EXPECT_EQ(pasted.presents(), 1u) << "quit " << quit;
    }
}

// The table's products are tested for floating-point faults as one group,
// with its field texts made after that test: this holds only while making
// those texts leaves no fault in the status. After every two-decimal entry
// the status shows none, and no report has ended the run.
TEST(floating_point_status, every_two_decimal_entry_leaves_no_fault_standing) {
    fake_platform io;
    io.report_waiting_keys(true);
    for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) {
        io.type(entry.text);
        io.press(keys::enter);
    }
    numbers::clear_float_status();
    console::console con(io);
    try {
        run_calculator(con);
    } catch (const test_support::keys_exhausted&) {
    }
    EXPECT_FALSE(numbers::float_faults_left({}));
    EXPECT_EQ(io.end_status(), -1);
    EXPECT_EQ(io.row_text(5).substr(0, 20), "  Calc. Harm.: 31.99");
}

}  // namespace
}  // namespace calculator
