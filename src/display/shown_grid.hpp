#pragma once
// What a screen shows of the grid, and what a new grid changes on it. Every
// platform keeps one of these and only turns the changed runs into its own
// output, so that the comparison, and the one copy of the grid it needs, live
// here once.
#include <functional>
#include <vector>

#include "console/grid.hpp"

namespace display {

// Cells side by side in one row: 0-based row and columns, `last` included.
struct cell_run {
    int row = 0;
    int first = 0;
    int last = 0;
    friend bool operator==(const cell_run&, const cell_run&) = default;
};

// Whether two cells look the same on a screen. Empty: when they are equal.
// A terminal without colours, say, shows some different cells alike.
using same_look = std::function<bool(const console::cell&, const console::cell&)>;

// The runs of cells in the first `rows` rows of `now` that do not look as
// they do in `before`: row by row, left to right, each as long as it goes.
std::vector<cell_run> changed_runs(const console::grid& before, const console::grid& now, int rows,
                                   const same_look& same = {});

// The first `rows` rows whole, one run each.
std::vector<cell_run> whole_rows(int rows);

// True when the first `rows` rows hold nothing but blanks, in any colours:
// the screen the program leaves at the quit.
bool blank_screen(const console::grid& cells, int rows);

// A grid filled with one cell.
console::grid filled_grid(console::cell c);

class shown_grid {
public:
    // Whether a grid has been given yet, and the last one given. It stays
    // here when the screen loses it, so that the screen can be drawn again.
    bool has_grid() const { return given_; }
    const console::grid& grid() const { return grid_; }

    // Whether the screen holds grid(): not before the first grid, after its
    // contents were lost, or while something else stands in its place.
    bool on_screen() const { return on_screen_; }
    void forget() { on_screen_ = false; }

    // The runs to draw for the screen to show `now`: the cells that changed,
    // or all `rows` rows when the screen does not hold the grid.
    std::vector<cell_run> changes(const console::grid& now, int rows, const same_look& same = {}) const;

    // The screen holds `now` from here on.
    void show(const console::grid& now);
    // `now` is the grid to show once the screen can; it holds something else.
    void keep(const console::grid& now);

private:
    console::grid grid_{};
    bool given_ = false;
    bool on_screen_ = false;
};

}  // namespace display
