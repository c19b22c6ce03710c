/*
 * Finds the runs of cells to redraw by comparing a new grid with the one kept from before.
 * changes() only reads that copy, so show() has to follow once the runs are drawn, or the next
 * comparison is made against stale cells. While the screen does not hold the copy, whole rows are
 * given and no cells are compared.
 */
#include "display/shown_grid.hpp"

#include <algorithm>
#include <cstring>

#include "display/glyphs.hpp"

namespace display {
namespace {

// Two bytes a cell, nothing between them: rows compare as bytes, in one call.
static_assert(sizeof(console::grid_row) == 2 * console::screen_columns);
bool same_cells(const console::grid_row& a, const console::grid_row& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace

std::vector<cell_run> changed_runs(const console::grid& before, const console::grid& now, int rows,
                                   const same_look& same) {
    std::vector<cell_run> runs;
    rows = std::clamp(rows, 0, console::screen_rows);
    for (int r = 0; r < rows; ++r) {
        const auto& was = before[static_cast<std::size_t>(r)];
        const auto& is = now[static_cast<std::size_t>(r)];
        if (same_cells(was, is)) continue;  // most rows of most frames, told at once
        const auto changed = [&](int c) {
            const auto i = static_cast<std::size_t>(c);
            // An empty std::function throws when called, so plain inequality stands in for it.
            return same ? !same(was[i], is[i]) : was[i] != is[i];
        };
        for (int c = 0; c < console::screen_columns;) {
            if (!changed(c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < console::screen_columns && changed(c)) ++c;
            // The inner loop stops one past the run: with columns 3 to 5 changed, c ends at 6 and
            // the run is {r, 3, 5}.
            runs.push_back({r, first, c - 1});
        }
    }
    return runs;
}

std::vector<cell_run> whole_rows(int rows) {
    std::vector<cell_run> runs;
    rows = std::clamp(rows, 0, console::screen_rows);
    for (int r = 0; r < rows; ++r) runs.push_back({r, 0, console::screen_columns - 1});
    return runs;
}

bool blank_screen(const console::grid& cells, int rows) {
    // Keeps begin() + rows inside the grid; with 0 rows there is nothing to test and the answer is
    // true.
    rows = std::clamp(rows, 0, console::screen_rows);
    return std::all_of(cells.begin(), cells.begin() + rows, [](const console::grid_row& row) {
        return std::all_of(row.begin(), row.end(), [](const console::cell& c) { return unicode_of(c.code) == U' '; });
    });
}

console::grid filled_grid(console::cell c) {
    console::grid g;
    for (console::grid_row& row : g) row.fill(c);
    return g;
}

std::vector<cell_run> shown_grid::changes(const console::grid& now, int rows, const same_look& same) const {
    return on_screen_ ? changed_runs(grid_, now, rows, same) : whole_rows(rows);
}

void shown_grid::show(const console::grid& now) {
    grid_ = now;
    given_ = true;
    on_screen_ = true;
}

// With on_screen_ false, the next changes() gives whole rows, whatever the kept grid holds.
void shown_grid::keep(const console::grid& now) {
    grid_ = now;
    given_ = true;
    on_screen_ = false;
}

}  // namespace display
