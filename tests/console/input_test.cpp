// The line editor: keys, the echo, erasing across wraps and the deferred
// scroll, the 255-character line, and the cursor shown while editing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/fake_platform.hpp"

namespace {

using console::key;
using console::screen_position;
using test_support::fake_platform;
namespace keys = test_support::keys;

// Where a call stands: these tests end in no report that shows it.
constexpr console::error_location any_place{7};

// The length comes from the line and not from a terminating zero, so a 0 byte stored in the middle
// of the line survives into the string.
std::string line_text(const console::console& con) {
    const console::input_line& line = con.line();
    return {reinterpret_cast<const char*>(line.text.data()), line.length};
}

// The cell codes of a row from a column on, as a string.
std::string cells_from(const test_support::frame& f, int row, int column, std::size_t count) {
    // Rows and columns count from 1, the arrays from 0: row 3, column 43 with count 6 reads
    // cells[2][42] to cells[2][47]. The range must end by column 80, as the loop does not go on to
    // the next row.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>(
            f.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1) + i].code));
    return text;
}

// Each byte of `text` as a typed key.
std::vector<key> typed(std::string_view text) {
    std::vector<key> script;
    for (const char c : text) script.push_back(key{static_cast<std::uint8_t>(c), 0});
    return script;
}

// The cursor starts at row 3, column 43, where the prompt " Calculate: " ends when printed from
// column 31 (31 + 12). io has to be declared before con, because con is built on it and members
// are constructed in order of declaration.
class line_editor : public testing::Test {
protected:
    // Scripts the keys, then Enter, and runs the editor. The last frame is the
    // screen as it stood when the editor waited for the Enter.
    void edit(const std::vector<key>& script) {
        // The keys are queued before the editor runs, because edit_line takes them from the
        // platform until it gets the Enter.
        for (const key k : script) io.press(k);
        io.press(keys::enter);
        con.edit_line();
        // A key left over would mean that the editor stopped early. ASSERT leaves only this
        // helper, so the checks in the calling test still run.
        ASSERT_EQ(io.keys_left(), 0U);
    }

    static std::vector<key> followed_by(std::vector<key> a, const std::vector<key>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    fake_platform io{{3, 43}};
    console::console con{io};
};

// --- what the keys do to the line and the echo --------------------------------

struct keys_case {
    const char* name;
    std::vector<key> script;
    std::string line;  // the line after Enter
    std::string echo;  // row 3 from column 43, 6 cells
};

class editing_keys : public line_editor, public testing::WithParamInterface<keys_case> {};

TEST_P(editing_keys, edit_the_end_of_the_line) {
    edit(GetParam().script);
    EXPECT_EQ(line_text(con), GetParam().line);
    EXPECT_EQ(con.line().text[con.line().length], 0);  // terminated
    EXPECT_EQ(con.line().read_position, 0U);
    // Six cells are more than the longest entry of the table (four), so the blanks at the end show
    // that erased characters are gone from the screen as well as from the line.
    EXPECT_EQ(cells_from(io.last(), 3, 43, 6), GetParam().echo);
    // The cursor rests behind the echo, visible while the editor waits.
    EXPECT_EQ(io.last().cursor,
              (console::cursor_view{{3, 43 + static_cast<int>(GetParam().line.size())}, true}));
}

// Strings with a 0 in them are given with their length, since the constructor from a plain literal
// would stop at the 0. "\0" and "5" are two literals because "\05" would be read as one octal
// escape. The pair {0, 77} is stored as a 0 behind the 5, while keys::left removes a character.
INSTANTIATE_TEST_SUITE_P(
    input, editing_keys,
    testing::Values(
        keys_case{"typed_text", {{'2', 0}, {'.', 0}, {'7', 0}}, "2.7", "2.7   "},
        keys_case{"backspace_erases_the_last", {{'4', 0}, {'5', 0}, keys::backspace}, "4", "4     "},
        keys_case{"ctrl_h_is_backspace", {{'4', 0}, {'5', 0}, {8, 35}}, "4", "4     "},
        keys_case{"left_is_backspace", {{'4', 0}, {'5', 0}, keys::left}, "4", "4     "},
        keys_case{"backspace_on_empty_line", {keys::backspace, keys::left}, "", "      "},
        keys_case{"esc_erases_all",
                  {{'1', 0}, {'2', 0}, {'.', 0}, {'5', 0}, keys::escape},
                  "",
                  "      "},
        keys_case{"typing_goes_on_after_esc",
                  {{'1', 0}, {'2', 0}, {'.', 0}, {'5', 0}, keys::escape, {'7', 0}},
                  "7",
                  "7     "},
        keys_case{"esc_on_empty_line", {keys::escape}, "", "      "},
        keys_case{"key_without_character_is_stored_as_0", {keys::f1, {'5', 0}}, std::string("\0" "5", 2),
                  std::string("\0" "5    ", 6)},
        keys_case{"other_cursor_keys_are_no_left", {{'5', 0}, {0, 77}}, std::string("5\0", 2),
                  std::string("5\0    ", 6)},
        keys_case{"control_characters_are_taken_like_letters",
                  {{9, 15}, {'7', 0}, {3, 46}, {10, 28}},
                  "\t7\x03\n",
                  "\t7\x03\n  "}),
    [](const testing::TestParamInfo<keys_case>& param) { return param.param.name; });

TEST_F(line_editor, backspace_on_an_empty_line_changes_nothing_on_the_screen) {
    edit({keys::backspace});
    // One frame precedes the Backspace and one the Enter. With nothing to erase, the second has to
    // repeat the first.
    ASSERT_EQ(io.presents(), 2U);
    EXPECT_EQ(io.frames()[0].cells, io.frames()[1].cells);
    EXPECT_EQ(io.frames()[0].cursor, io.frames()[1].cursor);
}

TEST_F(line_editor, esc_leaves_the_cursor_on_the_first_blanked_cell) {
    con.locate(3, 31, any_place);
    con.print_text(" Calculate: ", any_place);
    edit(followed_by(typed("12.5"), {keys::escape}));
    EXPECT_EQ(cells_from(io.last(), 3, 31, 18), " Calculate:       ");
    EXPECT_EQ(io.last().cursor.position, (screen_position{3, 43}));
}

TEST_F(line_editor, the_256th_character_is_neither_stored_nor_shown) {
    // From row 3, column 43 the 255 characters take 38 cells on row 3, 80 each on rows 4 and 5 and
    // 57 on row 6, so nothing scrolls away and they can all be counted.
    edit(followed_by(typed(std::string(255, 'a')), typed("bc")));
    EXPECT_EQ(line_text(con), std::string(255, 'a'));
    int shown = 0;
    for (const console::grid_row& row : io.last().cells)
        for (const console::cell& c : row) {
            EXPECT_NE(c.code, 'b');
            if (c.code == 'a') ++shown;
        }
    EXPECT_EQ(shown, 255);
}

TEST_F(line_editor, a_full_line_still_takes_backspace) {
    // The 256th a is refused, the Backspace removes the 255th and z takes its place. Had the
    // refused character been counted, 255 a's would precede the z.
    edit(followed_by(typed(std::string(256, 'a')), {keys::backspace, {'z', 0}}));
    EXPECT_EQ(line_text(con), std::string(254, 'a') + "z");
}

// --- erasing across rows ------------------------------------------------------

TEST_F(line_editor, backspace_after_a_wrap_blanks_column_80_of_the_row_above) {
    // The characters fill columns 78 to 80 and the cursor wraps to (4, 1), so the step back has to
    // cross to row 3.
    con.locate(3, 78, any_place);
    edit(followed_by(typed("abc"), {keys::backspace}));
    EXPECT_EQ(cells_from(io.last(), 3, 78, 3), "ab ");
    EXPECT_EQ(io.last().cursor.position, (screen_position{3, 80}));
    EXPECT_EQ(line_text(con), "ab");
}

// The Backspace carries out the waiting scroll before it steps back, so the character to blank is
// found on row 23. The marker at the start of the row shows that the whole row moved up.
TEST_F(line_editor, backspace_after_a_wrap_pending_on_row_24_scrolls_first) {
    con.locate(24, 1, any_place);
    con.print_text("marker", any_place);
    con.locate(24, 78, any_place);
    edit(followed_by(typed("abc"), {keys::backspace}));
    // Before the Backspace: "c" filled column 80 of row 24 and its scroll waits.
    const test_support::frame& before = io.frames().at(3);
    EXPECT_EQ(before.cursor.position, (screen_position{24, 80}));
    EXPECT_EQ(cells_from(before, 24, 1, 6), "marker");
    EXPECT_EQ(cells_from(before, 24, 78, 3), "abc");

    EXPECT_EQ(cells_from(io.last(), 23, 1, 6), "marker");
    EXPECT_EQ(cells_from(io.last(), 23, 78, 3), "ab ");
    EXPECT_EQ(io.last().cursor.position, (screen_position{23, 80}));
}

TEST_F(line_editor, esc_erases_back_over_a_scroll) {
    con.locate(24, 75, any_place);
    // 0 to 5 fill columns 75 to 80 of row 24, and 6 forces the scroll before it is written in
    // column 1. Esc must end at (23, 75), because the start of the entry has moved up with its
    // row.
    edit(followed_by(typed("0123456789"), {keys::escape}));
    // The entry scrolled once: its first six cells are now on row 23.
    EXPECT_EQ(cells_from(io.last(), 23, 75, 6), "      ");
    EXPECT_EQ(cells_from(io.last(), 24, 1, 4), "    ");
    EXPECT_EQ(io.last().cursor.position, (screen_position{23, 75}));
}

// --- the cursor while editing -------------------------------------------------

class cursor_visibility : public line_editor, public testing::WithParamInterface<std::int16_t> {};

TEST_P(cursor_visibility, is_shown_while_editing_and_restored_after_enter) {
    // The program's own choice is set before the editor runs. It must not reach the frames shown
    // while editing, and it must hold again once edit_line has returned.
    con.set_cursor_visible(GetParam());
    edit(typed("ab"));
    for (const test_support::frame& f : io.frames()) EXPECT_TRUE(f.cursor.visible);
    EXPECT_EQ(con.text_screen().cursor_visible(), GetParam() != 0);
    // Enter writes nothing and leaves the cursor where the echo left it.
    EXPECT_EQ(con.text_screen().cursor_row(), 3);
    EXPECT_EQ(con.text_screen().cursor_column(), 45);
}

INSTANTIATE_TEST_SUITE_P(input, cursor_visibility, testing::Values(std::int16_t{0}, std::int16_t{1}));

TEST_F(line_editor, the_screen_is_shown_once_before_each_key) {
    edit(typed("12345"));
    EXPECT_EQ(io.presents(), 6U);
}

// --- prompted entry -------------------------------------------------------------

struct request_case {
    const char* name;
    screen_position start;
    console::input_request request;
    std::string typed;
    int row;                // where the prompt starts
    std::string row_start;  // that row from column start.column
    screen_position after;  // the cursor after input_number
};

class prompted_entry : public testing::TestWithParam<request_case> {};

TEST_P(prompted_entry, writes_prompt_and_question_mark_then_ends_the_line) {
    const request_case& c = GetParam();
    fake_platform io{c.start};
    console::console con{io};
    io.type(c.typed);
    io.press(keys::enter);
    con.input_number(c.request, any_place);
    // This frame dates from before the Enter, so it shows the row as it was before the new line.
    // The cursor below is read after input_number has returned.
    EXPECT_EQ(cells_from(io.last(), c.row, c.start.column, c.row_start.size()), c.row_start);
    EXPECT_EQ((screen_position{con.text_screen().cursor_row(), con.text_screen().cursor_column()}),
              c.after);
}

constexpr std::uint8_t calculator_flags = console::no_question_mark_flag;

// The prompt from column 31 ends in column 42. 37 more characters end in column 79 and Enter leads
// to (4, 1); the 38th fills column 80 and wraps to row 4, so the new line leads to (5, 1). The
// prompt at column 75 is split six and six, where print_text would have moved it to row 4 as a
// whole.
INSTANTIATE_TEST_SUITE_P(
    input, prompted_entry,
    testing::Values(
        request_case{"question_mark_after_the_prompt", {3, 1}, {"Value", true, 0}, "12", 3, "Value? 12", {4, 1}},
        request_case{"question_mark_alone_without_prompt", {3, 1}, {"", false, 0}, "12", 3, "? 12", {4, 1}},
        request_case{"no_question_mark", {3, 31}, {" Calculate: ", true, calculator_flags}, "2.7", 3,
                     " Calculate: 2.7", {4, 1}},
        request_case{"37_characters_end_in_column_79", {3, 31}, {" Calculate: ", true, calculator_flags},
                     std::string(37, '1'), 3, " Calculate: " + std::string(37, '1') + " ", {4, 1}},
        request_case{"38th_character_fills_column_80_then_the_new_line_skips_a_row", {3, 31},
                     {" Calculate: ", true, calculator_flags}, std::string(38, '1'), 3,
                     " Calculate: " + std::string(38, '1'), {5, 1}},
        request_case{"no_new_line_leaves_the_cursor_behind_the_entry", {3, 31},
                     {" Calculate: ", true, calculator_flags | console::no_new_line_flag}, "2.7", 3,
                     " Calculate: 2.7", {3, 46}},
        request_case{"the_prompt_is_never_moved_to_a_new_line", {3, 75},
                     {" Calculate: ", true, calculator_flags}, "", 3, " Calcu", {5, 1}}),
    [](const testing::TestParamInfo<request_case>& param) { return param.param.name; });

// --- the number read from the line ----------------------------------------------

struct value_case {
    const char* name;
    std::vector<key> script;
    double value;
    std::uint8_t pending;
};

class entered_value : public testing::TestWithParam<value_case> {};

TEST_P(entered_value, is_the_first_number_of_the_line_rounded_to_a_double) {
    fake_platform io{{3, 43}};
    console::console con{io};
    for (const key k : GetParam().script) io.press(k);
    io.press(keys::enter);
    const double value = con.input_number({" Calculate: ", true, calculator_flags}, any_place);
    EXPECT_EQ(value, GetParam().value);
    // -0.0 and 0.0 compare equal, so the sign of a lone minus needs a check of its own.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
    EXPECT_EQ(con.float_error().peek(), GetParam().pending);
}

// 1E400 fits the extended range but not a double, so it becomes infinity and leaves error 6
// waiting; 1E5000 exceeds even the extended range and gives a finite value with no error. &HFFFF
// is taken as a signed 16-bit number, 65535 - 65536 = -1. Reading " 4,5" skips the blank and stops
// at the comma.
INSTANTIATE_TEST_SUITE_P(
    input, entered_value,
    testing::Values(value_case{"decimal", typed("2.7"), 2.7, 0},
                    value_case{"empty_line", {}, 0.0, 0},
                    value_case{"lone_minus_is_negative_zero", typed("-"), -0.0, 0},
                    value_case{"text_after_the_number_is_ignored", typed(" 4,5"), 4.0, 0},
                    value_case{"edited_line", {{'9', 0}, keys::backspace, {'3', 0}}, 3.0, 0},
                    value_case{"hexadecimal", typed("&HFFFF"), -1.0, 0},
                    value_case{"rounded_twice", typed("0.00012262364528365032"), 0.00012262364528365033, 0},
                    value_case{"beyond_the_extended_range", typed("1E5000"), 1.7014118346046923e38, 0},
                    value_case{"key_without_character_first", {keys::f1, {'5', 0}}, 0.0, 0},
                    value_case{"too_large_for_a_double", typed("1E400"), HUGE_VAL, 6}),
    [](const testing::TestParamInfo<value_case>& param) { return param.param.name; });

TEST(input, an_entry_too_large_for_a_double_is_raised_by_the_check_after_the_store) {
    fake_platform io{{3, 31}};
    console::console con{io};
    io.type("1E400");
    io.press(keys::enter);
    [[maybe_unused]] const double value = con.input_number({" Calculate: ", true, calculator_flags}, any_place);
    try {
        // input_number has returned with the error only recorded; this check is what ends the
        // program, and 90 is the place that the report names.
        con.check_float_error({90});
    } catch (const test_support::program_ended& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    // Checked outside the catch, so these expectations also apply when nothing has been thrown.
    EXPECT_EQ(io.end_status(), 0);
    const std::string report = "Error 6 at pgm-ctr: 90";
    // Enter leaves the cursor at (4, 1) and the report stands one row lower. The extra cell shows
    // that nothing follows the number.
    EXPECT_EQ(cells_from(io.last(), 5, 1, report.size() + 1), report + " ");
}

}  // namespace
