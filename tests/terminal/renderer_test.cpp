// The renderer's bytes played into a real terminal emulator: what it shows
// must be the grid, cell by cell, with its colours and cursor.
#include "terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "support/vterm_screen.hpp"

namespace {

using console::cursor_view;
using console::grid;
using terminal::colour_depth;
using display::glyph_set;
using terminal::render_style;
using terminal::renderer;
using test_support::rgb;
using test_support::vterm_screen;

// The PC text palette, by colour number.
constexpr std::array<rgb, 16> pc_colours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Gives the text expect_shows looks for in a cell. Codes 0, 32 and 255 all show as a blank in
// either glyph set, so they are settled before the set is looked at. The ASCII set is taken from
// glyph_text, while for Unicode the code is mapped and encoded here instead of asking glyph_text.
std::string expected_text(std::uint8_t code, glyph_set set) {
    if (code == 0 || code == 32 || code == 255) return " ";
    if (set == glyph_set::ascii) return std::string(display::glyph_text(code, set));
    return std::string(display::encode_utf8(display::unicode_of(code)).view());
}

// Every code and every attribute somewhere on the screen.
grid pattern() {
    grid g{};
    for (std::size_t r = 0; r < 25; ++r) {
        for (std::size_t c = 0; c < 80; ++c) {
            const std::size_t i = r * 80 + c;
            // The 2000 cells run through the 256 codes over and over, and the attribute steps by 7
            // from one column to the next, so neighbours in a row always differ in both. For
            // example r = 1, c = 0 gives i = 80: code 80 and attribute (560 + 1) % 256 = 49, or
            // 0x31.
            g[r][c] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 + r) % 256)};
        }
    }
    return g;
}

// Control sequences CSI digits-and-semicolons final in a byte string.
int sequences_ending(const std::string& bytes, char final) {
    // Only digits and semicolons may stand before the final byte. A private sequence such as the
    // one that hides the cursor stops the scan at its question mark and is not counted, and
    // neither is a sequence cut off at the end of the string.
    int n = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        std::size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j < bytes.size() && bytes[j] == final) ++n;
    }
    return n;
}

// Moves of the cursor: each run of motions in a row (an address, a row or a
// column, a relative move, carriage return, line feed, backspace) is one.
int cursor_moves(const std::string& bytes) {
    // A run ends at the first byte or sequence that is not a motion, be it a glyph or a colour
    // change. So two backspaces, two blanks and two backspaces count as 2 moves, while a carriage
    // return followed directly by a line feed counts as 1.
    int n = 0;
    bool moving = false;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t next = i + 1;
        bool motion = bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\b';
        // A control sequence is taken as a whole, so that its parameter digits are not mistaken
        // for glyphs that would end a run of motions.
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            next = i + 2;
            while (next < bytes.size() && ((bytes[next] >= '0' && bytes[next] <= '9') || bytes[next] == ';')) ++next;
            motion = next < bytes.size() && std::string_view("HGdABCD").find(bytes[next]) != std::string_view::npos;
            // Steps over the final byte. For a sequence cut short this goes one past the end,
            // which the loop condition catches.
            ++next;
        }
        if (motion && !moving) ++n;
        moving = motion;
        i = next;
    }
    return n;
}
// Counts sequences, not parameters: one that resets and sets both colours together is a single
// change.
int attribute_changes(const std::string& bytes) { return sequences_ending(bytes, 'm'); }

// Couples a renderer with an emulator of the same size. The renderer sends only differences from
// what it believes is on the screen, so the emulator has to receive its output complete and in
// order, or the two drift apart. The members are open to the tests, which call resize, invalidate
// and the finish methods directly and must then feed or resize the emulator themselves.
struct screen_fixture {
    explicit screen_fixture(render_style style = {}, int rows = 25, int columns = 80)
        : r(style, {rows, columns}), screen(rows, columns), style_(style) {
        // The start bytes go in before any frame, as they do again when a test resumes after
        // finish().
        screen.feed(r.start());
    }
    // Feeds the frame to the emulator and also returns its bytes, so that a test can judge both
    // the picture and its cost. Unless told otherwise the cursor is hidden.
    std::string present(const grid& g, cursor_view cursor = {{1, 1}, false}) {
        std::string bytes = r.present(g, cursor);
        screen.feed(bytes);
        return bytes;
    }
    // Compares the first rows of the grid, 80 columns wide, with the emulator. Pass 24 where the
    // terminal has no row 25; more than 25 would run off the grid. A failed ASSERT leaves this
    // function at the first wrong cell, but the calling test goes on. Styles without colour cannot
    // use it, since it insists on the palette's colours.
    void expect_shows(const grid& g, int rows = 25) const {
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // Screen positions count from 1, the grid's indices from 0.
                const console::cell& want = g[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
                const auto got = screen.cell(row, column);
                const auto where = testing::Message() << "row " << row << " column " << column;
                // An erase leaves a cell empty, which shows as a blank.
                const bool erased = got.text.empty() && (style_.erases_in_background || style_.no_colour);
                // For a style that does not erase, an empty cell is a failure: there each blank
                // has to have been written as a blank.
                ASSERT_EQ(erased ? " " : got.text, expected_text(want.code, style_.glyphs)) << where;
                ASSERT_EQ(got.fg, pc_colours[console::foreground_of(want.attribute)]) << where;
                ASSERT_EQ(got.bg, pc_colours[console::background_of(want.attribute)]) << where;
                ASSERT_EQ(got.blink, console::blinks(want.attribute)) << where;
                // Blanks are held to this too: no cell of the grid may be left in the terminal's
                // own colours.
                ASSERT_FALSE(got.default_fg || got.default_bg) << where;
                // With sixteen colours the terminal must have been given palette numbers, with
                // true colour the RGB values themselves, although both come out as the same
                // colours above.
                const bool indexed = style_.colours == colour_depth::sixteen;
                ASSERT_EQ(got.indexed_fg, indexed) << where;
                ASSERT_EQ(got.indexed_bg, indexed) << where;
            }
        }
    }
    renderer r;
    vterm_screen screen;
    render_style style_;
};

class renders_grid : public testing::TestWithParam<render_style> {};

TEST_P(renders_grid, every_cell_code_colour_and_blink) {
    screen_fixture f(GetParam());
    const grid g = pattern();
    f.present(g, {{7, 33}, true});
    f.expect_shows(g);
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{7, 33}));
    EXPECT_TRUE(f.screen.cursor_visible());
    // The pattern fills row 25 to column 80, the terminal's last cell, where a glyph could push
    // the screen up a line.
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
}

// Goes from blank to full, to scattered changes and back to blank, so that each frame is built as
// a difference from a very different one. A cell wrongly taken as unchanged would keep its old
// content and fail the comparison.
TEST_P(renders_grid, changes_after_changes) {
    screen_fixture f(GetParam());
    grid g{};
    f.present(g);
    g = pattern();
    f.present(g);
    for (std::size_t r = 0; r < 25; r += 3) {
        // Every third row, and in it every fifth column starting at the row's own index, so the
        // changed cells stand apart with unchanged ones between them.
        for (std::size_t c = r; c < 80; c += 5) g[r][c] = {static_cast<std::uint8_t>('a' + c % 26), 0x4E};
    }
    f.present(g);
    f.expect_shows(g);
    g = grid{};
    f.present(g);
    f.expect_shows(g);
}

// The third value is erases_in_background. The style without colour is missing here because
// expect_shows demands exact colours; it has a test of its own.
INSTANTIATE_TEST_SUITE_P(styles, renders_grid,
                         testing::Values(render_style{glyph_set::unicode, colour_depth::sixteen},
                                         render_style{glyph_set::unicode, colour_depth::true_colour},
                                         render_style{glyph_set::ascii, colour_depth::sixteen},
                                         render_style{glyph_set::unicode, colour_depth::sixteen, true},
                                         render_style{glyph_set::unicode, colour_depth::true_colour, true}));

TEST(renderer, unchanged_grid_writes_nothing) {
    screen_fixture f;
    const grid g = pattern();
    f.present(g, {{3, 4}, true});
    EXPECT_EQ(f.present(g, {{3, 4}, true}), "");
    // Only the cursor's visibility changes here, which does need bytes; the repeat after it must
    // again send none.
    f.present(g, {{3, 4}, false});
    EXPECT_EQ(f.present(g, {{3, 4}, false}), "");
}

TEST(renderer, one_cell_change_writes_a_handful_of_bytes) {
    screen_fixture f;
    grid g = pattern();
    f.present(g, {{10, 10}, false});
    g[11][40] = {'Z', 0x1E};
    const std::string bytes = f.present(g, {{10, 10}, false});
    EXPECT_LE(bytes.size(), 30u) << bytes.size();
    // One move also means that a hidden cursor is not taken back to 10,10: after the glyph that
    // would count as a second one. The address of row 12, column 41 takes 8 of the 30 bytes
    // allowed.
    EXPECT_EQ(cursor_moves(bytes), 1);
    f.expect_shows(g);
}

TEST(renderer, cursor_hidden_during_update_and_shown_after) {
    screen_fixture f;
    grid g{};
    f.present(g, {{2, 2}, true});
    g[4][4].code = 'Q';
    const std::string bytes = f.present(g, {{2, 2}, true});
    // Hiding must come before anything else in the frame and showing must be its very last 6
    // bytes, so the cursor is never seen jumping to the changed cell.
    EXPECT_EQ(bytes.find("\x1b[?25l"), 0u);
    EXPECT_EQ(bytes.rfind("\x1b[?25h"), bytes.size() - 6);
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{2, 2}));
}

TEST(renderer, cursor_move_alone_only_moves_it) {
    screen_fixture f;
    const grid g{};
    f.present(g, {{2, 2}, true});
    // The exact bytes rule out hiding and showing the cursor around a plain move.
    EXPECT_EQ(f.present(g, {{9, 41}, true}), "\x1b[9;41H");
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{9, 41}));
    f.present(g, {{9, 41}, false});
    EXPECT_FALSE(f.screen.cursor_visible());
}

TEST(renderer, a_run_of_changes_addressed_once_with_one_attribute) {
    screen_fixture f;
    grid g{};
    f.present(g);
    for (std::size_t c = 10; c < 30; ++c) g[2][c] = {'x', 0x1F};
    const std::string bytes = f.present(g);
    // The 20 cells are neighbours and the cursor advances with each glyph, so one address and one
    // colour change serve them all.
    EXPECT_EQ(cursor_moves(bytes), 1);
    EXPECT_EQ(attribute_changes(bytes), 1);
}

TEST(renderer, separate_runs_addressed_each) {
    screen_fixture f;
    grid g{};
    f.present(g);
    g[2][10].code = 'a';
    g[2][20].code = 'b';
    g[7][0].code = 'c';
    const std::string bytes = f.present(g);
    // Two runs in row 3 with nine unchanged cells between them, and one in row 8: each needs its
    // own address.
    EXPECT_EQ(cursor_moves(bytes), 3);
    EXPECT_EQ(attribute_changes(bytes), 0);  // the attribute in force already
    f.expect_shows(g);
}

TEST(renderer, short_gap_of_unchanged_cells_rewritten_instead_of_addressed) {
    screen_fixture f;
    grid g{};
    f.present(g);
    g[2][10].code = 'a';
    g[2][13].code = 'b';  // two unchanged blanks between
    g[2][30].code = 'c';  // too far: addressed
    const std::string bytes = f.present(g);
    EXPECT_EQ(cursor_moves(bytes), 2);
    f.expect_shows(g);
}

TEST(renderer, attribute_sent_only_where_it_changes) {
    screen_fixture f;
    grid g{};
    f.present(g);
    for (std::size_t c = 0; c < 80; ++c) g[5][c] = {'-', static_cast<std::uint8_t>(c < 40 ? 0x17 : 0x9C)};
    const std::string bytes = f.present(g);
    // Two changes for 80 cells, one at column 1 and one at column 41. Nothing is sent afterwards
    // to put the earlier attribute back.
    EXPECT_EQ(attribute_changes(bytes), 2);
    f.expect_shows(g);
}

struct size_case {
    int rows;
    int columns;
};

class bottom_right : public testing::TestWithParam<size_case> {};

// Changes the grid's last visible cell alone. On 25 and 24 rows of 80 columns this is the
// terminal's own corner, while on 30 by 100 it lies inside the screen.
TEST_P(bottom_right, cell_never_scrolls) {
    const auto [rows, columns] = GetParam();
    screen_fixture f({}, rows, columns);
    grid g = pattern();
    f.present(g);
    // The last grid row that the terminal shows: 24 of 24 rows, but 25 of 30.
    const int last = std::min(rows, 25);
    g[static_cast<std::size_t>(last - 1)][79] = {'#', 0x4E};
    f.present(g, {{1, 1}, true});
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
    f.expect_shows(g, last);
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(sizes, bottom_right, testing::Values(size_case{25, 80}, size_case{24, 80}, size_case{30, 100}));

TEST(renderer, row_25_left_out_on_24_rows) {
    screen_fixture f({}, 24, 80);
    const grid g = pattern();
    const std::string bytes = f.present(g, {{25, 5}, true});
    f.expect_shows(g, 24);
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
    EXPECT_FALSE(f.screen.cursor_visible());  // the cursor is on the row not shown
    // A terminal clamps an address below its last row, so one for row 25 would land on row 24 and
    // spoil what is shown there.
    EXPECT_EQ(bytes.find("\x1b[25;"), std::string::npos);
}

TEST(renderer, larger_terminal_shows_grid_at_top_left) {
    screen_fixture f({}, 30, 100);
    const grid g = pattern();
    f.present(g, {{25, 80}, true});
    f.expect_shows(g);
    // Empty rather than blank: nothing was written below the grid or to the right of it.
    EXPECT_EQ(f.screen.cell(26, 1).text, "");
    EXPECT_EQ(f.screen.cell(1, 81).text, "");
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{25, 80}));
}

TEST(renderer, small_terminal_shows_notice_until_large_enough) {
    screen_fixture f({}, 20, 60);
    const grid g = pattern();
    f.present(g, {{3, 3}, true});
    EXPECT_NE(f.screen.row_text(1).find("80x24"), std::string::npos) << f.screen.row_text(1);
    EXPECT_EQ(f.screen.row_text(2), "");
    EXPECT_FALSE(f.screen.cursor_visible());
    // The notice counts as the frame already shown, so the same call again sends nothing.
    EXPECT_EQ(f.present(g, {{3, 3}, true}), "");

    // Renderer and emulator are resized separately. The grid presented next is the same as before,
    // so it appears only if the resize makes the renderer drop what it believed was on the screen.
    f.r.resize({25, 80});
    f.screen.resize(25, 80);
    f.present(g, {{3, 3}, true});
    f.expect_shows(g);
    EXPECT_TRUE(f.screen.cursor_visible());
}

TEST(renderer, notice_fits_a_narrow_terminal) {
    screen_fixture f({}, 10, 20);
    f.present(pattern());
    // The notice has to stay within 20 columns: if it wrapped, row 2 would hold text.
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
    EXPECT_EQ(f.screen.row_text(2), "");
}

TEST(renderer, invalidate_repaints_in_full) {
    screen_fixture f;
    const grid g = pattern();
    f.present(g);
    f.screen.feed("\x1b[0m\x1b[2J");  // the screen was lost meanwhile
    // The renderer cannot know that the screen was cleared. Without this call the grid would count
    // as unchanged and the next frame would be empty.
    f.r.invalidate();
    f.present(g);
    f.expect_shows(g);
}

TEST(renderer, finish_gives_terminal_back) {
    screen_fixture f;
    f.present(pattern(), {{12, 30}, false});
    f.screen.feed(f.r.finish());
    // Shown although the last frame hid it, and left at the position which that frame gave.
    EXPECT_TRUE(f.screen.cursor_visible());
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{12, 30}));
    // Attributes reset: new text has the terminal's own colours.
    f.screen.feed("\x1b[14;1HA");
    EXPECT_TRUE(f.screen.cell(14, 1).default_fg);
    EXPECT_TRUE(f.screen.cell(14, 1).default_bg);
    EXPECT_FALSE(f.screen.cell(14, 1).blink);
    // Autowrap is back: text past the last column goes on the next row.
    f.screen.feed("\x1b[20;80HXY");
    // X fills column 80 and Y can only reach row 21 by wrapping.
    EXPECT_EQ(f.screen.text(21, 1), "Y");
}

// A stop gives the terminal back (cursor shown) and a resume starts again: a
// cursor the program keeps hidden must be hidden again.
TEST(renderer, hidden_cursor_stays_hidden_after_a_stop_and_resume) {
    screen_fixture f;
    const grid g = pattern();
    f.present(g, {{7, 1}, false});
    f.screen.feed(f.r.finish());
    f.screen.feed("\x1b[0m\x1b[2J");  // the shell wrote meanwhile
    // Starting again must also forget the old picture, as the same grid is presented next and has
    // to replace what the shell left.
    f.screen.feed(f.r.start());
    f.present(g, {{7, 1}, false});
    EXPECT_FALSE(f.screen.cursor_visible());
    f.expect_shows(g);
}

TEST(renderer, finish_clamps_cursor_to_terminal) {
    screen_fixture f({}, 24, 80);
    f.present(grid{}, {{25, 10}, true});
    f.screen.feed(f.r.finish());
    // The row is clamped from 25 to 24, the column stays as it was.
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{24, 10}));
}

TEST(renderer, colour_depth_from_colorterm) {
    EXPECT_EQ(terminal::colours_for("truecolor"), colour_depth::true_colour);
    EXPECT_EQ(terminal::colours_for("24bit"), colour_depth::true_colour);
    // A null pointer is what getenv returns for a variable that is not set. Any value other than
    // the two names above falls back to sixteen colours too.
    EXPECT_EQ(terminal::colours_for(nullptr), colour_depth::sixteen);
    EXPECT_EQ(terminal::colours_for(""), colour_depth::sixteen);
    EXPECT_EQ(terminal::colours_for("yes"), colour_depth::sixteen);
}

// A screen like the calculator's first one: mostly blank, some text.
grid sparse_screen() {
    // Just 84 of the 2000 cells hold text. Row 3 is blank from column 42 to column 56, which
    // leaves room for the typing at column 43 in the tests of edits below.
    grid g{};
    for (std::size_t c = 20; c < 57; ++c) g[0][c] = {'T', 0x17};
    for (std::size_t c = 31; c < 41; ++c) g[2][c].code = 'C';
    for (std::size_t c = 56; c < 77; ++c) g[2][c].code = 'R';
    for (std::size_t c = 56; c < 72; ++c) g[3][c].code = 'Q';
    return g;
}

// The style of a terminal that fills erased cells with the current background colour, which lets
// blanks be erased instead of written.
constexpr render_style bce{glyph_set::unicode, colour_depth::sixteen, true};

TEST(renderer_with_background_erase, a_mostly_blank_screen_is_an_erase_and_its_text) {
    screen_fixture f(bce);
    const grid g = sparse_screen();
    const std::string bytes = f.present(g, {{3, 43}, true});
    f.expect_shows(g);
    // 37 + 10 + 21 + 16 glyphs, an erase, a few addresses and colours.
    EXPECT_LT(bytes.size(), 160u) << bytes.size();
    screen_fixture explicit_painting;
    // Without such an erase each of the 2000 cells has to be written, however blank the screen is.
    EXPECT_GT(explicit_painting.present(g, {{3, 43}, true}).size(), 2000u);
}

TEST(renderer_with_background_erase, a_change_to_a_blank_screen_is_one_erase) {
    screen_fixture f(bce);
    f.present(pattern(), {{3, 43}, true});
    grid blank{};
    const std::string bytes = f.present(blank, {{1, 1}, true});
    f.expect_shows(blank);
    // The colours must come before the erase, which fills the screen with the background in force;
    // otherwise it would take that of the last glyph written. The cursor goes home in the shortest
    // form.
    EXPECT_EQ(bytes, "\x1b[0;37;40m\x1b[2J\x1b[H");
}

TEST(renderer_with_background_erase, beyond_the_grid_the_terminal_keeps_its_colours) {
    screen_fixture f(bce, 30, 100);
    const grid g = sparse_screen();
    f.present(g, {{3, 43}, true});
    f.expect_shows(g);
    // Clearing the whole screen in the grid's background would colour these cells as well, so on a
    // larger terminal the erase has to be confined to the grid.
    EXPECT_TRUE(f.screen.cell(3, 81).default_bg);
    EXPECT_TRUE(f.screen.cell(26, 1).default_bg);
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
}

TEST(renderer_with_background_erase, a_few_changes_are_still_sent_as_changes) {
    screen_fixture f(bce);
    grid g = sparse_screen();
    f.present(g, {{3, 43}, true});
    g[10][10].code = 'x';
    const std::string bytes = f.present(g, {{3, 43}, true});
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    f.expect_shows(g);
}

// What an edit at the cursor sends, on both kinds of terminal.
class edits_at_the_cursor : public testing::TestWithParam<render_style> {};

// Follows a user typing in row 3, where index 42 is column 43. The exact bytes matter: no address,
// no colour and no hiding of the cursor may creep into an echo.
TEST_P(edits_at_the_cursor, send_the_glyphs_and_backspaces_alone) {
    screen_fixture f(GetParam());
    grid g = sparse_screen();
    f.present(g, {{3, 43}, true});
    g[2][42].code = '2';
    // The cursor stands on the changed cell, and writing the glyph already carries it to column
    // 44, where it is wanted.
    EXPECT_EQ(f.present(g, {{3, 44}, true}), "2");  // an echo
    g[2][43].code = '.';
    EXPECT_EQ(f.present(g, {{3, 45}, true}), ".");
    g[2][43].code = ' ';
    // Back from column 45 to 44, a blank over the point, which moves the cursor to 45 again, and
    // back once more.
    EXPECT_EQ(f.present(g, {{3, 44}, true}), "\b \b");  // a Backspace
    g[2][42].code = ' ';
    f.present(g, {{3, 44}, true});
    g[2][43].code = '4';
    g[2][44].code = '0';
    f.present(g, {{3, 46}, true});
    g[2][43].code = ' ';
    g[2][44].code = ' ';
    // From column 46 two steps back to 44, two blanks that lead to 46 again, and two steps back.
    EXPECT_EQ(f.present(g, {{3, 44}, true}), "\b\b  \b\b");  // a rejected entry cleared
    f.expect_shows(g);
    EXPECT_TRUE(f.screen.cursor_visible());
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{3, 44}));
    g[2][79].code = 'w';  // an echo into the last column: the cursor cannot follow on its own
    // Here only the result is checked, not the bytes, as the cursor has to be placed on the next
    // row explicitly.
    f.present(g, {{4, 1}, true});
    f.expect_shows(g);
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{4, 1}));
}

INSTANTIATE_TEST_SUITE_P(styles, edits_at_the_cursor, testing::Values(render_style{}, bce));

// NO_COLOR: the terminal's own colours, and video attributes where the grid
// has a coloured background.
TEST(renderer_without_colour, marks_coloured_backgrounds_with_reverse_and_red_with_bold_reverse) {
    screen_fixture f({glyph_set::unicode, colour_depth::sixteen, false, true});
    grid g = sparse_screen();
    g[4][1] = {'r', 0x47};
    g[4][2] = {'b', 0x17};
    g[4][3] = {'n', 0x07};
    // A bright foreground alone earns no attribute: the background is 0, so the cell must be
    // neither bold nor reversed.
    g[4][4] = {'w', 0x0F};
    const std::string first = f.present(g, {{3, 43}, true});
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const console::cell& want = g[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            const auto got = f.screen.cell(row, column);
            const auto where = testing::Message() << "row " << row << " column " << column;
            ASSERT_EQ(got.text.empty() ? " " : got.text, expected_text(want.code, glyph_set::unicode)) << where;
            ASSERT_TRUE(got.default_fg && got.default_bg) << where;
            const auto bg = console::background_of(want.attribute);
            ASSERT_EQ(got.reverse, bg != 0) << where;
            // Colour number 4 is red. It gets bold on top of reverse, which tells it from the
            // other backgrounds.
            ASSERT_EQ(got.bold, bg == 4) << where;
        }
    }
    // Erased in the terminal's own colours: the blanks cost nothing.
    EXPECT_LT(first.size(), 200u) << first.size();
    grid later = g;
    // The same glyph loses its red background, so bold and reverse must both be switched off
    // again, not merely left out.
    later[4][1] = {'r', 0x07};
    f.present(later, {{3, 43}, true});
    EXPECT_FALSE(f.screen.cell(5, 2).bold);
    EXPECT_FALSE(f.screen.cell(5, 2).reverse);
}

TEST(renderer, no_colour_only_when_set_and_not_empty) {
    EXPECT_TRUE(terminal::no_colour_for("1"));
    EXPECT_TRUE(terminal::no_colour_for("yes"));
    // A variable that is set but empty counts as not set.
    EXPECT_FALSE(terminal::no_colour_for(""));
    EXPECT_FALSE(terminal::no_colour_for(nullptr));
}

// The end of the program: a blank screen goes back to the terminal's own
// colours; a report stays, with the cursor on the line below.
class program_end : public testing::TestWithParam<render_style> {};

TEST_P(program_end, after_the_quit_the_screen_is_blank_in_the_terminals_colours) {
    screen_fixture f(GetParam());
    f.present(pattern(), {{3, 43}, true});
    // The program's own last frame is blank but still in the grid's colours; it is finish_program
    // that must bring back the terminal's.
    f.present(grid{}, {{1, 1}, false});
    EXPECT_TRUE(f.r.finish_erases());
    f.screen.feed(f.r.finish_program(false));
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const auto cell = f.screen.cell(row, column);
            ASSERT_TRUE(cell.default_fg && cell.default_bg && cell.text.empty()) << row << ',' << column;
        }
    }
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{1, 1}));
    EXPECT_TRUE(f.screen.cursor_visible());
    f.screen.feed("\x1b[20;80HXY");  // autowrap is back
    EXPECT_EQ(f.screen.text(21, 1), "Y");
}

TEST_P(program_end, after_a_report_it_stays_and_the_cursor_goes_to_the_next_line) {
    for (const int report_row : {5, 25}) {
        screen_fixture f(GetParam());
        grid g = pattern();
        // Clears the report's row first, so that it holds nothing but the five letters written
        // next.
        for (std::size_t c = 0; c < 80; ++c) g[static_cast<std::size_t>(report_row - 1)][c] = {' ', 0x07};
        for (std::size_t c = 0; c < 5; ++c) g[static_cast<std::size_t>(report_row - 1)][c].code = static_cast<std::uint8_t>("Error"[c]);
        f.present(g, {{report_row, 6}, false});
        EXPECT_FALSE(f.r.finish_erases());
        f.screen.feed(f.r.finish_program(true));
        // Below row 5 is row 6. Below row 25 there is none, so the cursor ends on row 25 after a
        // scroll, and the report is then looked for on row 24.
        const int below = std::min(report_row + 1, 25);
        EXPECT_EQ(f.screen.cursor(), (console::screen_position{below, 1}));
        EXPECT_TRUE(f.screen.cursor_visible());
        // On the last row the line below is made by a scroll.
        EXPECT_EQ(f.screen.row_text(below - 1).substr(0, 5), "Error") << "the report stays";
        EXPECT_EQ(f.screen.scrolled_lines(), report_row == 25 ? 1 : 0);
        f.screen.feed("A");
        // Text written from now on must have the terminal's own background, so the attributes have
        // been reset as well.
        EXPECT_TRUE(f.screen.cell(below, 1).default_bg);
    }
}

TEST_P(program_end, the_size_notice_is_erased) {
    screen_fixture f(GetParam(), 10, 20);
    f.present(pattern(), {{3, 3}, true});
    EXPECT_NE(f.screen.row_text(1), "");
    // All three byte strings are made before the first is fed, and each must undo the notice
    // whatever was called before it.
    for (const std::string& bytes : {f.r.finish(), f.r.finish_program(false), f.r.finish_program(true)}) {
        // Hides the cursor and turns autowrap off before each string, so that none profits from
        // what the one before it restored.
        f.screen.feed("\x1b[?25l\x1b[?7l");
        f.screen.feed(bytes);
        for (int row = 1; row <= 10; ++row) EXPECT_EQ(f.screen.row_text(row), "") << row;
        EXPECT_EQ(f.screen.cursor(), (console::screen_position{1, 1}));
        EXPECT_TRUE(f.screen.cursor_visible());
    }
}

// The style without colour can take part here, since these tests look for the terminal's own
// colours and not the palette's.
INSTANTIATE_TEST_SUITE_P(styles, program_end,
                         testing::Values(render_style{}, bce, render_style{glyph_set::unicode, colour_depth::sixteen, false, true}));

TEST(renderer, notice_shows_the_size_on_a_narrow_terminal_and_again_on_a_resize) {
    screen_fixture f({}, 10, 20);
    f.present(pattern());
    // The notice gives columns first, while the sizes passed to the fixture and to resize give
    // rows first.
    EXPECT_NE(f.screen.row_text(1).find("20x10"), std::string::npos) << f.screen.row_text(1);
    f.r.resize({8, 12});
    f.screen.resize(8, 12);
    f.present(pattern());
    // On 12 columns the notice is split over two rows, of 11 and 10 characters, where 20 columns
    // had room for its text in one.
    EXPECT_EQ(f.screen.row_text(1), "Needs 80x24");
    EXPECT_EQ(f.screen.row_text(2), "(has 12x8)");
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
}

}  // namespace
