// The cells the web platform hands its page: only those that changed, each
// with its glyph and colours looked up as every platform shows them.
#include "web/page_cells.hpp"

#include <gtest/gtest.h>

namespace {

using console::cell;
using console::grid;
using web::page_cell;

TEST(page_cells, a_cell_carries_its_unicode_glyph_and_pc_colours) {
    struct sample {
        cell in;
        page_cell out;
    };
    for (const sample s : {
             sample{{65, 0x07}, {0, U'A', 0xAAAAAA, 0x000000}},
             sample{{196, 0x1F}, {0, U'\u2500', 0xFFFFFF, 0x0000AA}},
             sample{{1, 0x47}, {0, U'\u263A', 0xAAAAAA, 0xAA0000}},
             sample{{219, 0x8E}, {0, U'\u2588', 0xFFFF55 | web::blink_bit, 0x000000}},  // blinking yellow
             sample{{0, 0x70}, {0, U' ', 0x000000, 0xAAAAAA}},
         }) {
        EXPECT_EQ(web::page_cell_of(0, s.in), s.out) << int(s.in.code) << " " << int(s.in.attribute);
    }
}

// The cells the page is sent for a grid, after the screens shown before it.
std::vector<page_cell> sent(display::shown_grid& shown, const grid& now) {
    const auto cells = web::page_cells(now, shown.changes(now, console::screen_rows));
    shown.show(now);
    return cells;
}

TEST(page_cells, the_first_screen_sends_every_cell_in_order) {
    const grid blank{};
    display::shown_grid shown;
    const auto cells = sent(shown, blank);
    ASSERT_EQ(cells.size(), std::size_t{console::screen_rows * console::screen_columns});
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].index, i);
}

TEST(page_cells, later_screens_send_only_the_changed_cells) {
    const grid before{};
    display::shown_grid shown;
    sent(shown, before);
    grid now = before;
    now[0][0] = {'1', 0x07};        // top left
    now[2][42] = {'2', 0x07};       // row 3, column 43
    now[24][79].attribute = 0x17;   // bottom right: only its colour changes
    const auto cells = sent(shown, now);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], web::page_cell_of(0, now[0][0]));
    EXPECT_EQ(cells[1].index, 2u * 80u + 42u);
    EXPECT_EQ(cells[2], (page_cell{24u * 80u + 79u, U' ', 0xAAAAAA, 0x0000AA}));
    EXPECT_TRUE(sent(shown, now).empty());
}

}  // namespace
