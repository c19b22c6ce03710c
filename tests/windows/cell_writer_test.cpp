// The grid as Windows console cells: what the platform writes must be the
// grid, glyph and attribute, in the smallest rectangle that holds the change.
#include "windows/cell_writer.hpp"

#include <gtest/gtest.h>

#include "display/glyphs.hpp"
#include "display/size_notice.hpp"

namespace {

using console::grid;
using windows::cell_update;
using windows::cell_writer;
using windows::window_area;

// The cell of an update at a grid position (0-based) inside its rectangle.
windows::console_cell cell_at(const cell_update& u, int row, int column) {
    // Both edges belong to the rectangle, hence the 1: columns 10 to 30 are 21 cells wide.
    const int width = u.right - u.left + 1;
    // Cells lie row by row from the rectangle's top left. With top 2, left 10 and width 21,
    // position (4, 10) is cell 2 * 21 + 0 = 42. An index past the end throws, but a column outside
    // the rectangle can land in a neighbouring row.
    return u.cells.at(static_cast<std::size_t>((row - u.top) * width + (column - u.left)));
}

TEST(console_attributes, colours_keep_their_bits_and_blink_is_underlined) {
    EXPECT_EQ(windows::console_attributes(0x07), 0x07);
    EXPECT_EQ(windows::console_attributes(0x17), 0x17);  // light grey on blue
    EXPECT_EQ(windows::console_attributes(0x4F), 0x4F);  // white on red
    EXPECT_EQ(windows::console_attributes(0x87), 0x07 | windows::underscore);
    EXPECT_EQ(windows::console_attributes(0xFF), 0x7F | windows::underscore);
    // Going there and back for all 256 bytes shows that no two attributes share a console form.
    // The counter is an int because a byte would wrap at 255 and the loop would not end.
    for (int a = 0; a < 256; ++a) {
        const auto pc = static_cast<std::uint8_t>(a);
        EXPECT_EQ(windows::pc_attribute(windows::console_attributes(pc)), pc) << a;
    }
}

TEST(console_cells, every_code_is_its_code_page_glyph) {
    for (int code = 0; code < 256; ++code) {
        // Attribute 0x1E has its blink bit clear, so it must come through with no underline,
        // whatever the code.
        const auto c = windows::console_cell_of({static_cast<std::uint8_t>(code), 0x1E});
        EXPECT_EQ(char32_t{c.character}, display::unicode_of(static_cast<std::uint8_t>(code))) << code;
        EXPECT_EQ(c.attributes, 0x1E);
    }
}

TEST(cell_writer, first_present_writes_the_whole_grid_then_nothing_until_a_change) {
    cell_writer w(window_area{0, 0, 80, 25});
    grid g{};
    // A mark in the very last cell, number 1999 of 2000, shows that the update reaches the grid's
    // far corner.
    g[24][79] = {'Z', 0x4F};
    auto first = w.present(g);
    ASSERT_TRUE(first);
    EXPECT_EQ((std::array{first->top, first->left, first->bottom, first->right}), (std::array{0, 0, 24, 79}));
    EXPECT_EQ(first->cells.size(), 25U * 80U);
    EXPECT_EQ(cell_at(*first, 24, 79), (windows::console_cell{u'Z', 0x4F}));
    EXPECT_FALSE(w.present(g));
}

// Two changed cells, (2, 30) and (4, 10), span rows 2 to 4 and columns 10 to 30, so 63 cells are
// written and the unchanged ones among them must carry their true content.
TEST(cell_writer, a_change_writes_the_rectangle_around_it) {
    cell_writer w(window_area{0, 0, 80, 25});
    grid g{};
    // This first write only sets what later grids are compared with; without it the next update
    // would be the whole grid.
    w.present(g);
    g[2][30] = {'2', 0x07};
    g[4][10] = {'7', 0x17};
    auto u = w.present(g);
    ASSERT_TRUE(u);
    EXPECT_EQ((std::array{u->top, u->left, u->bottom, u->right}), (std::array{2, 10, 4, 30}));
    EXPECT_EQ(cell_at(*u, 2, 30), (windows::console_cell{u'2', 0x07}));
    EXPECT_EQ(cell_at(*u, 4, 10), (windows::console_cell{u'7', 0x17}));
    EXPECT_EQ(cell_at(*u, 3, 20), (windows::console_cell{u' ', 0x07}));  // unchanged cells inside
}

// Rows count from 0, so the window's last row is 23. A change in row 24 alone then leaves nothing
// to write.
TEST(cell_writer, a_24_row_window_leaves_out_row_25) {
    cell_writer w(window_area{0, 0, 80, 24});
    grid g{};
    auto u = w.present(g);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->bottom, 23);
    g[24][0] = {'x', 0x07};
    EXPECT_FALSE(w.present(g));
}

TEST(cell_writer, a_window_too_small_shows_the_size_notice_once) {
    // The second argument is the attribute the notice is drawn in, as the blank corner cell
    // checked below shows.
    cell_writer w(window_area{0, 0, 60, 20}, 0x1F);
    grid g{};
    auto u = w.present(g);
    ASSERT_TRUE(u);
    // The notice fills the window, 20 rows of 60 cells, and not the grid's 80 columns.
    EXPECT_EQ((std::array{u->top, u->left, u->bottom, u->right}), (std::array{0, 0, 19, 59}));
    const auto lines = display::size_notice({60, 20}, {80, 24}, "console window");
    ASSERT_FALSE(lines.empty());
    std::u16string first_line;
    // Only as many cells as the notice's first line has characters are read; the comparison says
    // nothing of the rest of that row.
    for (int c = 0; c < static_cast<int>(lines[0].size()); ++c) first_line += cell_at(*u, 0, c).character;
    EXPECT_EQ(first_line, std::u16string(lines[0].begin(), lines[0].end()));
    EXPECT_EQ(cell_at(*u, 19, 59), (windows::console_cell{u' ', 0x1F}));
    g[0][0] = {'x', 0x07};
    EXPECT_FALSE(w.present(g));
}

TEST(cell_writer, a_grid_given_while_the_notice_stands_is_the_one_written_when_the_window_grows) {
    cell_writer w(window_area{0, 0, 60, 20});
    grid g{};
    EXPECT_FALSE(w.has_grid());
    w.present(g);
    g[3][4] = {'k', 0x07};
    // Nothing is written, yet the writer keeps this newer grid, which the checks on has_grid() and
    // grid() rely on.
    EXPECT_FALSE(w.present(g));  // the notice stands
    ASSERT_TRUE(w.has_grid());
    EXPECT_EQ(w.grid(), g);
    // The platform writes the writer's own grid again when the window changes.
    w.resize(window_area{0, 0, 80, 25});
    auto u = w.present(w.grid());
    ASSERT_TRUE(u);
    EXPECT_EQ(cell_at(*u, 3, 4), (windows::console_cell{u'k', 0x07}));
    // The full write above also became the new basis for comparison, so the same grid again gives
    // no update.
    EXPECT_FALSE(w.present(g));
}

TEST(cell_writer, after_a_resize_the_grid_is_written_in_full) {
    cell_writer w(window_area{0, 0, 60, 20});
    grid g{};
    w.present(g);
    // The 300 does not move the rectangle, which still starts at 0, and the 120 by 30 size does
    // not stretch it past the grid's 25 rows and 80 columns.
    w.resize(window_area{0, 300, 120, 30});
    auto u = w.present(g);
    ASSERT_TRUE(u);
    EXPECT_EQ((std::array{u->top, u->left, u->bottom, u->right}), (std::array{0, 0, 24, 79}));
    // After this call even an unchanged grid is written again, where present() would otherwise
    // return nothing.
    w.invalidate();
    EXPECT_TRUE(w.present(g));
}

}  // namespace
