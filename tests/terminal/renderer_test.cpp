// The renderer's bytes played into a real terminal emulator: what it shows
// must be the grid, cell by cell, with its colours and cursor.
#include "terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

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
            g[r][c] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 + r) % 256)};
        }
    }
    return g;
}

// Control sequences CSI digits-and-semicolons final in a byte string.
int sequences_ending(const std::string& bytes, char final) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        std::size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j < bytes.size() && bytes[j] == final) ++n;
    }
    return n;
}

int cursor_moves(const std::string& bytes) { return sequences_ending(bytes, 'H'); }
int attribute_changes(const std::string& bytes) { return sequences_ending(bytes, 'm'); }

struct screen_fixture {
    explicit screen_fixture(render_style style = {}, int rows = 25, int columns = 80)
        : r(style, {rows, columns}), screen(rows, columns), style_(style) {
        screen.feed(r.start());
    }
    std::string present(const grid& g, cursor_view cursor = {{1, 1}, false}) {
        std::string bytes = r.present(g, cursor);
        screen.feed(bytes);
        return bytes;
    }
    void expect_shows(const grid& g, int rows = 25) const {
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const console::cell& want = g[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
                const auto got = screen.cell(row, column);
                const auto where = testing::Message() << "row " << row << " column " << column;
                ASSERT_EQ(got.text, expected_text(want.code, style_.glyphs)) << where;
                ASSERT_EQ(got.fg, pc_colours[console::foreground_of(want.attribute)]) << where;
                ASSERT_EQ(got.bg, pc_colours[console::background_of(want.attribute)]) << where;
                ASSERT_EQ(got.blink, console::blinks(want.attribute)) << where;
                ASSERT_FALSE(got.default_fg || got.default_bg) << where;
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
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
}

TEST_P(renders_grid, changes_after_changes) {
    screen_fixture f(GetParam());
    grid g{};
    f.present(g);
    g = pattern();
    f.present(g);
    for (std::size_t r = 0; r < 25; r += 3) {
        for (std::size_t c = r; c < 80; c += 5) g[r][c] = {static_cast<std::uint8_t>('a' + c % 26), 0x4E};
    }
    f.present(g);
    f.expect_shows(g);
    g = grid{};
    f.present(g);
    f.expect_shows(g);
}

INSTANTIATE_TEST_SUITE_P(styles, renders_grid,
                         testing::Values(render_style{glyph_set::unicode, colour_depth::sixteen},
                                         render_style{glyph_set::unicode, colour_depth::true_colour},
                                         render_style{glyph_set::ascii, colour_depth::sixteen}));

TEST(renderer, unchanged_grid_writes_nothing) {
    screen_fixture f;
    const grid g = pattern();
    f.present(g, {{3, 4}, true});
    EXPECT_EQ(f.present(g, {{3, 4}, true}), "");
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
    EXPECT_EQ(cursor_moves(bytes), 1);
    f.expect_shows(g);
}

TEST(renderer, cursor_hidden_during_update_and_shown_after) {
    screen_fixture f;
    grid g{};
    f.present(g, {{2, 2}, true});
    g[4][4].code = 'Q';
    const std::string bytes = f.present(g, {{2, 2}, true});
    EXPECT_EQ(bytes.find("\x1b[?25l"), 0u);
    EXPECT_EQ(bytes.rfind("\x1b[?25h"), bytes.size() - 6);
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{2, 2}));
}

TEST(renderer, cursor_move_alone_only_moves_it) {
    screen_fixture f;
    const grid g{};
    f.present(g, {{2, 2}, true});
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
    EXPECT_EQ(attribute_changes(bytes), 2);
    f.expect_shows(g);
}

struct size_case {
    int rows;
    int columns;
};

class bottom_right : public testing::TestWithParam<size_case> {};

TEST_P(bottom_right, cell_never_scrolls) {
    const auto [rows, columns] = GetParam();
    screen_fixture f({}, rows, columns);
    grid g = pattern();
    f.present(g);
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
    EXPECT_EQ(bytes.find("\x1b[25;"), std::string::npos);
}

TEST(renderer, larger_terminal_shows_grid_at_top_left) {
    screen_fixture f({}, 30, 100);
    const grid g = pattern();
    f.present(g, {{25, 80}, true});
    f.expect_shows(g);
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
    EXPECT_EQ(f.present(g, {{3, 3}, true}), "");

    f.r.resize({25, 80});
    f.screen.resize(25, 80);
    f.present(g, {{3, 3}, true});
    f.expect_shows(g);
    EXPECT_TRUE(f.screen.cursor_visible());
}

TEST(renderer, notice_fits_a_narrow_terminal) {
    screen_fixture f({}, 10, 20);
    f.present(pattern());
    EXPECT_EQ(f.screen.scrolled_lines(), 0);
    EXPECT_EQ(f.screen.row_text(2), "");
}

TEST(renderer, invalidate_repaints_in_full) {
    screen_fixture f;
    const grid g = pattern();
    f.present(g);
    f.screen.feed("\x1b[0m\x1b[2J");  // the screen was lost meanwhile
    f.r.invalidate();
    f.present(g);
    f.expect_shows(g);
}

TEST(renderer, finish_gives_terminal_back) {
    screen_fixture f;
    f.present(pattern(), {{12, 30}, false});
    f.screen.feed(f.r.finish());
    EXPECT_TRUE(f.screen.cursor_visible());
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{12, 30}));
    // Attributes reset: new text has the terminal's own colours.
    f.screen.feed("\x1b[14;1HA");
    EXPECT_TRUE(f.screen.cell(14, 1).default_fg);
    EXPECT_TRUE(f.screen.cell(14, 1).default_bg);
    EXPECT_FALSE(f.screen.cell(14, 1).blink);
    // Autowrap is back: text past the last column goes on the next row.
    f.screen.feed("\x1b[20;80HXY");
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
    f.screen.feed(f.r.start());
    f.present(g, {{7, 1}, false});
    EXPECT_FALSE(f.screen.cursor_visible());
    f.expect_shows(g);
}

TEST(renderer, finish_clamps_cursor_to_terminal) {
    screen_fixture f({}, 24, 80);
    f.present(grid{}, {{25, 10}, true});
    f.screen.feed(f.r.finish());
    EXPECT_EQ(f.screen.cursor(), (console::screen_position{24, 10}));
}

TEST(renderer, colour_depth_from_colorterm) {
    EXPECT_EQ(terminal::colours_for("truecolor"), colour_depth::true_colour);
    EXPECT_EQ(terminal::colours_for("24bit"), colour_depth::true_colour);
    EXPECT_EQ(terminal::colours_for(nullptr), colour_depth::sixteen);
    EXPECT_EQ(terminal::colours_for(""), colour_depth::sixteen);
    EXPECT_EQ(terminal::colours_for("yes"), colour_depth::sixteen);
}

}  // namespace
