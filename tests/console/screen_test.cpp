// The text screen: fit rule, wrapping, the deferred wrap on rows 24 and 25, the
// scroll of rows 1-24 only, locate and set_color arguments, glyph-only bytes.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::screen;
using console::screen_position;

std::string row_text(const screen& s, int row) {
    std::string text;
    for (const console::cell& c : s.cells()[static_cast<std::size_t>(row - 1)])
        text.push_back(static_cast<char>(c.code));
    return text;
}

console::cell cell_at(const screen& s, int row, int column) {
    return s.cells()[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

screen_position cursor_of(const screen& s) { return {s.cursor_row(), s.cursor_column()}; }

// "0123456789012..." of the given length: every character tells its index.
std::string digits_text(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('0' + i % 10));
    return text;
}

// A screen whose rows 1-25 begin with the letters A-Y, so a scroll shows.
screen labelled_screen() {
    screen s({1, 1});
    for (std::int16_t row = 1; row <= 25; ++row) {
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(s.locate(row, 1));
        const char label = static_cast<char>('A' + row - 1);
        s.write_text(std::string_view(&label, 1));
    }
    // The cursor is left at (25, 2), so the tests place it with locate before they write.
    return s;
}

// One scroll turns "ABC...WXY" into "BCD...X Y": row 24 is blank and row 25 keeps its Y.
std::string labels(const screen& s) {
    std::string text;
    for (int row = 1; row <= 25; ++row) text.push_back(row_text(s, row)[0]);
    return text;
}

// --- print_text's fit rule and wrapping -------------------------------------

struct print_case {
    const char* name;
    screen_position start;
    std::size_t length;
    screen_position first;  // where the first character lands
    screen_position after;  // the cursor afterwards
};

class print_fit : public testing::TestWithParam<print_case> {};

TEST_P(print_fit, places_text_and_cursor) {
    const print_case& c = GetParam();
    screen s({1, 1});
    ASSERT_TRUE(s.locate(static_cast<std::int16_t>(c.start.row), static_cast<std::int16_t>(c.start.column)));
    const std::string text = digits_text(c.length);
    s.print_text(text);

    // Characters run on cell by cell from the first; nothing else is written.
    int written = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            if (cell_at(s, row, column).code != ' ') ++written;
    // Digits are never blank, so the count matches the length only if no further cell was written.
    EXPECT_EQ(written, static_cast<int>(c.length));
    // Cells are numbered from 0 along the rows. For 90 characters from (5, 75) the first is 4 * 80
    // + 74 = 394 and the last 483, which is row 7, column 4, so the cursor ends at (7, 5).
    const int first = (c.first.row - 1) * 80 + (c.first.column - 1);
    for (std::size_t i = 0; i < c.length; ++i) {
        const int at = first + static_cast<int>(i);
        ASSERT_EQ(cell_at(s, at / 80 + 1, at % 80 + 1).code, static_cast<std::uint8_t>(text[i])) << i;
    }
    EXPECT_EQ(cursor_of(s), c.after);
}

// A text moves to the next row when it is longer than the rest of its row but would fit in a row
// of 80. At column 75 six cells are left: 6 characters stay, 11 move to row 6, and 90 stay because
// no row could hold them. On these rows the cursor goes on to the next row as soon as column 80 is
// filled.
INSTANTIATE_TEST_SUITE_P(
    text_screen, print_fit,
    testing::Values(print_case{"full_row_at_column_1", {10, 1}, 80, {10, 1}, {11, 1}},
                    print_case{"too_long_for_rest_of_row", {5, 75}, 11, {6, 1}, {6, 12}},
                    print_case{"exactly_fills_rest_of_row", {5, 75}, 6, {5, 75}, {6, 1}},
                    print_case{"longer_than_a_row_wraps_in_place", {5, 75}, 90, {5, 75}, {7, 5}},
                    print_case{"81_characters_wrap_in_place", {5, 2}, 81, {5, 2}, {6, 3}},
                    print_case{"empty_text_at_row_end", {5, 80}, 0, {5, 80}, {5, 80}},
                    print_case{"one_character_at_column_80", {5, 80}, 1, {5, 80}, {6, 1}}),
    case_name<print_case>);

TEST(text_screen, new_line_after_a_full_row_leaves_the_next_row_untouched) {
    screen s({1, 1});
    ASSERT_TRUE(s.locate(11, 1));
    s.write_text("keep");
    ASSERT_TRUE(s.locate(10, 1));
    s.print_text(digits_text(80));
    // The full row has already taken the cursor to (11, 1), so the new line passes over row 11
    // without clearing it.
    s.new_line();
    EXPECT_EQ(cursor_of(s), (screen_position{12, 1}));
    EXPECT_EQ(row_text(s, 11).substr(0, 4), "keep");
}

// --- the deferred wrap and the scroll ----------------------------------------

TEST(text_screen, text_ending_in_column_80_of_row_24_defers_the_scroll) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(24, 1));
    s.print_text(digits_text(80));
    EXPECT_TRUE(s.wrap_pending());
    // Column 0 marks the wait. On a row above 24 the cursor would have gone to column 1 of the
    // next row at once.
    EXPECT_EQ(cursor_of(s), (screen_position{24, 0}));
    EXPECT_EQ(labels(s), "ABCDEFGHIJKLMNOPQRSTUVW0Y");  // nothing has scrolled yet
    // The visible cursor stays on the cell that filled the row.
    EXPECT_EQ(s.visible_cursor().position, (screen_position{24, 80}));

    s.print_text("xy");  // column 0 never triggers the fit rule; the scroll comes first
    // Row 24 has moved to row 23 with its 0, and x starts the fresh row 24; row 25 stays out of
    // the scroll.
    EXPECT_EQ(labels(s), "BCDEFGHIJKLMNOPQRSTUVW0xY");
    EXPECT_EQ(row_text(s, 23), digits_text(80));
    EXPECT_EQ(row_text(s, 24), "xy" + std::string(78, ' '));
    EXPECT_EQ(cursor_of(s), (screen_position{24, 3}));
}

TEST(text_screen, new_line_during_a_pending_wrap_scrolls_twice) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(24, 1));
    s.print_text(digits_text(80));
    // The waiting scroll comes first and lifts the digits to row 23; the new line's own scroll
    // lifts them to row 22 and leaves row 23 blank.
    s.new_line();
    EXPECT_EQ(cursor_of(s), (screen_position{24, 1}));
    EXPECT_EQ(row_text(s, 22), digits_text(80));
    EXPECT_EQ(row_text(s, 23), std::string(80, ' '));
    EXPECT_EQ(row_text(s, 24), std::string(80, ' '));
    EXPECT_EQ(labels(s).substr(0, 21), "CDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(row_text(s, 25)[0], 'Y');
}

struct new_line_case {
    std::int16_t row;
    screen_position after;
    const char* labels_after;
};

class new_line_rows : public testing::TestWithParam<new_line_case> {};

TEST_P(new_line_rows, moves_down_or_scrolls_rows_1_to_24) {
    screen s = labelled_screen();
    // Starting in column 40 shows that the new line also returns to column 1.
    ASSERT_TRUE(s.locate(GetParam().row, 40));
    s.new_line();
    EXPECT_EQ(cursor_of(s), GetParam().after);
    EXPECT_EQ(labels(s), GetParam().labels_after);
}

// From row 23 the cursor just moves down. Row 24 scrolls, and so does row 25, from which the
// cursor goes up to row 24 instead of staying on the row that never scrolls.
INSTANTIATE_TEST_SUITE_P(text_screen, new_line_rows,
                         testing::Values(new_line_case{23, {24, 1}, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
                                         new_line_case{24, {24, 1}, "BCDEFGHIJKLMNOPQRSTUVWX Y"},
                                         new_line_case{25, {24, 1}, "BCDEFGHIJKLMNOPQRSTUVWX Y"}));

TEST(text_screen, text_on_row_25_past_column_80_continues_on_row_24_after_a_scroll) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(25, 75));
    // Six characters fill columns 75 to 80 of row 25. The seventh scrolls rows 1 to 24 and lands
    // on row 24, so the text ends above its beginning.
    s.write_text("abcdefghij");
    EXPECT_EQ(row_text(s, 25), "Y" + std::string(73, ' ') + "abcdef");
    EXPECT_EQ(row_text(s, 24), "ghij" + std::string(76, ' '));
    EXPECT_EQ(labels(s).substr(0, 23), "BCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(cursor_of(s), (screen_position{24, 5}));
}

TEST(text_screen, a_text_over_several_rows_scrolls_once_for_each_row_past_row_24) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(23, 71));
    // The 200 characters split into 10 + 80 + 80 + 30. Both full rows start at a multiple of ten,
    // 10 and 90, so both equal digits_text(80).
    s.write_text(digits_text(200));  // 10 on row 23, 80 on row 24, then two scrolls
    EXPECT_EQ(labels(s).substr(0, 20), "CDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(row_text(s, 21), "W" + std::string(69, ' ') + "0123456789");
    EXPECT_EQ(row_text(s, 22), digits_text(80));  // characters 10 to 89
    EXPECT_EQ(row_text(s, 23), digits_text(80));  // 90 to 169
    EXPECT_EQ(row_text(s, 24), digits_text(30) + std::string(50, ' '));
    EXPECT_EQ(row_text(s, 25), "Y" + std::string(79, ' '));
    EXPECT_EQ(cursor_of(s), (screen_position{24, 31}));
}

TEST(text_screen, text_ending_in_column_80_of_row_25_leaves_the_wrap_pending_on_row_24) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(25, 75));
    s.write_text("abcdef");
    // The wait is kept on row 24 although the text ended on row 25, since the next character
    // belongs on row 24 after the scroll.
    EXPECT_EQ(cursor_of(s), (screen_position{24, 0}));
    EXPECT_EQ(labels(s), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    s.write_text("g");
    EXPECT_EQ(row_text(s, 24), "g" + std::string(79, ' '));
    EXPECT_EQ(row_text(s, 25), "Y" + std::string(73, ' ') + "abcdef");
}

TEST(text_screen, scroll_fills_row_24_with_the_current_attribute) {
    screen s({24, 1});
    ASSERT_TRUE(s.set_color(7, 4, 0));
    s.new_line();
    // Background 4 goes into the high hex digit and foreground 7 into the low one, giving 0x47.
    // The row that scrolled in takes it; row 25 keeps the 0x07 of the start.
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(cell_at(s, 24, column).attribute, 0x47);
    EXPECT_EQ(cell_at(s, 25, 1).attribute, 0x07);
}

// --- locate -----------------------------------------------------------------

struct locate_case {
    std::int16_t row;
    std::int16_t column;
    bool accepted;
    screen_position after;  // from (7, 9)
};

class locate_arguments : public testing::TestWithParam<locate_case> {};

TEST_P(locate_arguments, accepts_the_screen_and_refuses_the_rest_unchanged) {
    screen s({7, 9});
    EXPECT_EQ(s.locate(GetParam().row, GetParam().column), GetParam().accepted);
    EXPECT_EQ(cursor_of(s), GetParam().after);
}

// A refused call changes neither coordinate: for (3, 0) the row stays 7, though 3 alone would be
// accepted. console::omitted keeps the old value of its coordinate, and -32767 is refused as an
// ordinary number out of range.
INSTANTIATE_TEST_SUITE_P(
    text_screen, locate_arguments,
    testing::Values(locate_case{25, 1, true, {25, 1}}, locate_case{1, 80, true, {1, 80}},
                    locate_case{0, 5, false, {7, 9}}, locate_case{26, 1, false, {7, 9}},
                    locate_case{3, 0, false, {7, 9}}, locate_case{3, 81, false, {7, 9}},
                    locate_case{-1, 1, false, {7, 9}}, locate_case{3, console::omitted, true, {3, 9}},
                    locate_case{console::omitted, 40, true, {7, 40}},
                    locate_case{console::omitted, console::omitted, true, {7, 9}},
                    locate_case{3, -32767, false, {7, 9}}));

TEST(text_screen, locate_with_a_column_ends_a_pending_wrap_without_a_scroll) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(24, 80));
    s.write_text("z");
    ASSERT_TRUE(s.wrap_pending());
    EXPECT_FALSE(s.locate(3, 81));
    EXPECT_TRUE(s.wrap_pending());  // a refused locate keeps the wait
    // With the row omitted the cursor stays on row 24, but the given column replaces the 0 that
    // stood for the wait, and the scroll is dropped.
    ASSERT_TRUE(s.locate(console::omitted, 5));
    EXPECT_EQ(cursor_of(s), (screen_position{24, 5}));
    EXPECT_EQ(labels(s), "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST(text_screen, clear_screen_ends_a_pending_wrap_without_a_scroll) {
    screen s({24, 80});
    s.write_text("z");
    s.clear_screen();
    EXPECT_EQ(cursor_of(s), (screen_position{1, 1}));
    // A wait that survived the clearing would put the a at the start of row 24 instead.
    s.write_text("a");
    EXPECT_EQ(row_text(s, 1)[0], 'a');
    EXPECT_EQ(row_text(s, 24)[79], ' ');
}

// --- set_color --------------------------------------------------------------

struct color_case {
    const char* name;
    std::int16_t foreground;
    std::int16_t background;
    std::int16_t border;
    bool accepted;
    std::uint8_t attribute;  // from 0x4E (yellow on red), border 3
    std::uint8_t border_after;
};

class color_arguments : public testing::TestWithParam<color_case> {};

TEST_P(color_arguments, sets_attribute_and_border_up_to_the_first_bad_argument) {
    const color_case& c = GetParam();
    screen s({1, 1});
    // These values differ from the initial 0x07 and border 0, so a setting that was kept can be
    // told from one put back to the start.
    ASSERT_TRUE(s.set_color(14, 4, 3));
    ASSERT_EQ(s.attribute(), 0x4E);
    EXPECT_EQ(s.set_color(c.foreground, c.background, c.border), c.accepted);
    EXPECT_EQ(s.attribute(), c.attribute);
    EXPECT_EQ(s.border(), c.border_after);
}

constexpr std::int16_t none = console::omitted;

// The arguments take effect in the order foreground, background, border, and the first bad one
// stops the rest: (7, 16, 0) sets foreground 7, keeps background 4 and gives 0x47 with border 3.
// Foreground 16 to 31 sets the top bit, so 23 = 16 + 7 gives 0x87. A background counts modulo 8,
// so 9 gives the same 0x17 as 1.
INSTANTIATE_TEST_SUITE_P(
    text_screen, color_arguments,
    testing::Values(color_case{"grey_on_blue", 7, 1, 0, true, 0x17, 0},
                    color_case{"background_8_to_15_act_as_0_to_7", 7, 9, 0, true, 0x17, 0},
                    color_case{"foreground_16_to_31_blink", 23, 0, 0, true, 0x87, 0},
                    color_case{"white_on_grey_border_15", 31, 15, 15, true, 0xFF, 15},
                    color_case{"foreground_32_changes_nothing", 32, 0, 0, false, 0x4E, 3},
                    color_case{"negative_foreground", -1, 0, 0, false, 0x4E, 3},
                    color_case{"bad_background_after_foreground", 7, 16, 0, false, 0x47, 3},
                    color_case{"bad_border_after_both_colours", 7, 1, 16, false, 0x17, 3},
                    color_case{"negative_border", 7, 1, -5, false, 0x17, 3},
                    color_case{"only_the_foreground", 2, none, none, true, 0x42, 3},
                    color_case{"only_the_background", none, 1, none, true, 0x1E, 3},
                    color_case{"only_the_border", none, none, 9, true, 0x4E, 9},
                    color_case{"nothing_given", none, none, none, true, 0x4E, 3}),
    case_name<color_case>);

TEST(text_screen, clear_screen_takes_the_current_background_everywhere) {
    screen s({12, 40});
    s.write_text("old");
    ASSERT_TRUE(s.set_color(7, 1, 0));
    s.clear_screen();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(cell_at(s, row, column), (console::cell{32, 0x17})) << row << "," << column;
    EXPECT_EQ(cursor_of(s), (screen_position{1, 1}));
}

TEST(text_screen, a_colour_applies_only_to_cells_written_after_it) {
    screen s({1, 1});
    ASSERT_TRUE(s.set_color(23, 0, 0));
    s.write_text("b");
    ASSERT_TRUE(s.set_color(7, 0, 0));
    s.write_text("n");
    // The cell keeps the attribute it was written with, so the later set_color does not stop the b
    // from blinking.
    EXPECT_EQ(cell_at(s, 1, 1).attribute, 0x87);
    EXPECT_EQ(cell_at(s, 1, 2).attribute, 0x07);
}

// --- bytes are glyphs -------------------------------------------------------

TEST(text_screen, carriage_return_and_line_feed_are_glyphs) {
    screen s({3, 5});
    // Taken as control characters these would move the cursor to another row; here each fills one
    // cell.
    s.print_text("\r\n");
    EXPECT_EQ(cell_at(s, 3, 5).code, 13);
    EXPECT_EQ(cell_at(s, 3, 6).code, 10);
    EXPECT_EQ(cursor_of(s), (screen_position{3, 7}));
}

TEST(text_screen, every_byte_value_is_written_as_its_own_cell) {
    screen s({1, 1});
    std::string all;
    for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
    // Zero is among the bytes, so the text must be bounded by its length. 256 = 3 * 80 + 16, which
    // leaves the cursor at row 4, column 17.
    s.write_text(all);
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(cell_at(s, code / 80 + 1, code % 80 + 1).code, code);
    EXPECT_EQ(cursor_of(s), (screen_position{4, 17}));
}

// --- start state and the editor's step back ---------------------------------

TEST(text_screen, starts_where_the_platform_cursor_stands_hidden_in_light_grey) {
    const screen s({5, 7});
    EXPECT_EQ(cursor_of(s), (screen_position{5, 7}));
    EXPECT_EQ(s.attribute(), 0x07);
    EXPECT_EQ(s.border(), 0);
    EXPECT_FALSE(s.cursor_visible());
}

TEST(text_screen, a_start_on_row_25_moves_on_to_row_24_with_one_scroll) {
    const screen s({25, 30});
    // The start column 30 is not kept: the cursor ends where a new line from row 25 would put it.
    EXPECT_EQ(cursor_of(s), (screen_position{24, 1}));
}

struct back_case {
    screen_position from;
    screen_position to;
};

class move_back_steps : public testing::TestWithParam<back_case> {};

TEST_P(move_back_steps, steps_one_cell_back) {
    screen s({1, 1});
    ASSERT_TRUE(s.locate(static_cast<std::int16_t>(GetParam().from.row),
                         static_cast<std::int16_t>(GetParam().from.column)));
    s.move_back();
    EXPECT_EQ(cursor_of(s), GetParam().to);
}

// From column 1 the step goes to column 80 of the row above, also from row 25; at (1, 1) there is
// no cell before and the cursor stays.
INSTANTIATE_TEST_SUITE_P(text_screen, move_back_steps,
                         testing::Values(back_case{{1, 1}, {1, 1}}, back_case{{5, 1}, {4, 80}},
                                         back_case{{5, 9}, {5, 8}}, back_case{{25, 1}, {24, 80}}));

TEST(text_screen, move_back_from_a_pending_wrap_scrolls_first) {
    screen s = labelled_screen();
    ASSERT_TRUE(s.locate(24, 80));
    s.write_text("z");
    // Column 0 has no cell to its left, so the waiting scroll is done first and takes z to row 23.
    // The step then ends on z itself, the cell that a Backspace in the line editor has to blank.
    s.move_back();
    EXPECT_EQ(cursor_of(s), (screen_position{23, 80}));
    EXPECT_EQ(cell_at(s, 23, 80).code, 'z');
}

}  // namespace
