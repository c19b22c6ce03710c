// The grid a screen shows and the runs of cells a new grid changes, which
// every platform turns into its own output; and the size notice's state.
#include "display/shown_grid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen_fit.hpp"
#include "display/size_notice.hpp"

namespace {

using console::cell;
using console::grid;
using display::cell_run;

// Row and column count from 0, so the last cell of the grid is row 24, column 79.
struct changed_cell {
    int row, column;
    cell now;
};

// Starts from the default grid, whose cells are blanks, so a comparison with grid{} finds just the
// listed cells. The positions are used as indexes unchecked and must lie inside the grid; if a
// cell is listed twice, the later entry stands.
grid with(std::vector<changed_cell> changes) {
    grid g{};
    for (const changed_cell& c : changes) {
        g[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.now;
    }
    return g;
}

struct runs_case {
    const char* what;
    std::vector<changed_cell> changes;
    // Rows shown, counted from the top: with 24, rows 0 to 23 are compared and a change in row 24
    // gives no run.
    int rows;
    // Each run is a row, its first column and its last, both included: {3, 10, 12} covers the
    // three cells 10, 11 and 12.
    std::vector<cell_run> runs;
};

TEST(changed_runs, each_run_of_changed_cells_once_row_by_row) {
    const cell x{'x', 0x07};
    // A blank that differs from the default cell in colour alone, so it joins a run only if
    // colours are compared too.
    const cell red{' ', 0x47};
    for (const runs_case& c : std::vector<runs_case>{
             {"nothing changed", {}, 25, {}},
             {"one cell", {{3, 10, x}}, 25, {{3, 10, 10}}},
             {"cells side by side are one run", {{3, 10, x}, {3, 11, x}, {3, 12, red}}, 25, {{3, 10, 12}}},
             {"an unchanged cell between ends a run", {{3, 10, x}, {3, 12, x}}, 25, {{3, 10, 10}, {3, 12, 12}}},
             {"a run ends at the row's end", {{0, 79, x}, {1, 0, x}}, 25, {{0, 79, 79}, {1, 0, 0}}},
             {"rows in order, whatever the order of the changes", {{7, 0, x}, {2, 5, x}}, 25, {{2, 5, 5}, {7, 0, 0}}},
             {"only the colour changed", {{24, 79, {' ', 0x17}}}, 25, {{24, 79, 79}}},
             {"a row beyond those shown is left out", {{24, 0, x}, {23, 0, x}}, 24, {{23, 0, 0}}},
             {"no rows shown", {{0, 0, x}}, 0, {}},
         }) {
        EXPECT_EQ(display::changed_runs(grid{}, with(c.changes), c.rows), c.runs) << c.what;
    }
}

TEST(changed_runs, cells_that_look_alike_are_no_change) {
    // A screen without colours: only the code shows.
    const display::same_look codes_only = [](const cell& a, const cell& b) { return a.code == b.code; };
    // Three neighbours change, but the outer two only in colour. Comparing codes leaves the run
    // {1, 2, 2}; the default comparison sees all three, {1, 1, 3}.
    const grid now = with({{1, 1, {' ', 0x47}}, {1, 2, {'y', 0x47}}, {1, 3, {' ', 0x47}}});
    EXPECT_EQ(display::changed_runs(grid{}, now, 25, codes_only), (std::vector<cell_run>{{1, 2, 2}}));
    EXPECT_EQ(display::changed_runs(grid{}, now, 25), (std::vector<cell_run>{{1, 1, 3}}));
}

TEST(shown_grid, the_whole_screen_until_it_holds_the_grid_then_the_changes) {
    display::shown_grid shown;
    EXPECT_FALSE(shown.has_grid());
    const grid first = with({{0, 0, {'a', 0x07}}});
    // With no grid on the screen there is nothing to compare with, so even the blank cells must be
    // drawn.
    EXPECT_EQ(shown.changes(first, 24), display::whole_rows(24));
    shown.show(first);
    EXPECT_TRUE(shown.on_screen());
    EXPECT_TRUE(shown.changes(first, 25).empty());

    const grid second = with({{0, 0, {'a', 0x07}}, {5, 6, {'b', 0x07}}});
    // Compared with the grid last given to show, so the a that both grids have is not drawn again.
    EXPECT_EQ(shown.changes(second, 25), (std::vector<cell_run>{{5, 6, 6}}));

    // Kept while something else stands on the screen: drawn whole next time.
    shown.keep(second);
    // The kept grid can be read back although it is not on the screen.
    EXPECT_EQ(shown.grid(), second);
    EXPECT_EQ(shown.changes(second, 25), display::whole_rows(25));
    shown.show(second);
    shown.forget();
    // forget gives up only the knowledge of what the screen holds. The grid itself stays, yet the
    // same grid must now be drawn whole.
    EXPECT_TRUE(shown.has_grid());
    EXPECT_EQ(shown.changes(second, 25), display::whole_rows(25));
    EXPECT_EQ(display::whole_rows(2), (std::vector<cell_run>{{0, 0, 79}, {1, 0, 79}}));
}

TEST(blank_screen, blanks_of_any_code_and_colour_within_the_rows_shown) {
    struct blank_case {
        const char* what;
        std::vector<changed_cell> changes;
        // The limit decides the last two cases: the same x in row 24 is ignored with 24 rows shown
        // and counts with 25.
        int rows;
        bool blank;
    };
    for (const blank_case& c : std::vector<blank_case>{
             {"the cleared screen", {}, 25, true},
             {"codes 0 and 255 are blanks too", {{0, 0, {0, 0x07}}, {9, 9, {255, 0x07}}}, 25, true},
             {"blanks in colour", {{4, 4, {' ', 0x1F}}}, 25, true},
             {"a character", {{12, 40, {'.', 0x07}}}, 25, false},
             {"a block", {{0, 0, {219, 0x07}}}, 25, false},
             {"a character in a row not shown", {{24, 0, {'x', 0x07}}}, 24, true},
             {"a character in the last row shown", {{24, 0, {'x', 0x07}}}, 25, false},
         }) {
        EXPECT_EQ(display::blank_screen(with(c.changes), c.rows), c.blank) << c.what;
    }
}

TEST(screen_fit, the_notice_put_up_once_for_each_size_and_taken_down_when_the_grid_fits) {
    // The first size is the least that will do, the second is what the screen has at the start,
    // and the word names the screen in the notice.
    display::screen_fit fit({80, 24}, {80, 25}, "terminal");
    EXPECT_FALSE(fit.too_small());
    EXPECT_FALSE(fit.notice_due());
    EXPECT_EQ(fit.grid_rows(), 25);

    fit.resize({60, 20});
    EXPECT_TRUE(fit.too_small());
    EXPECT_TRUE(fit.notice_due());
    // put_notice returns the lines and also records the notice as up for this size, which is why
    // it is no longer due afterwards. A caller must therefore draw the lines it gets.
    EXPECT_EQ(fit.put_notice(), display::size_notice({60, 20}, {80, 24}, "terminal"));
    EXPECT_TRUE(fit.notice_up());
    EXPECT_FALSE(fit.notice_due());

    // Another size that is still too small: the notice again, with it.
    fit.resize({70, 20});
    EXPECT_TRUE(fit.notice_due());
    EXPECT_EQ(fit.put_notice(), display::size_notice({70, 20}, {80, 24}, "terminal"));

    // The screen cleared: the notice again even at the same size.
    fit.notice_gone();
    EXPECT_TRUE(fit.notice_due());
    // Called for its effect alone: the notice has to be up again for the larger size below to have
    // something to take down.
    fit.put_notice();

    // Large enough: the notice is due to be taken down, with no lines.
    fit.resize({100, 24});
    EXPECT_TRUE(fit.notice_due());
    // The call is needed even though it returns no lines, as it is what marks the notice as taken
    // down.
    EXPECT_TRUE(fit.put_notice().empty());
    EXPECT_FALSE(fit.notice_up());
    EXPECT_FALSE(fit.notice_due());
    // 24 rows are exactly enough, so the grid fits, shown with one row fewer than at the start.
    EXPECT_EQ(fit.grid_rows(), 24);
}

}  // namespace
