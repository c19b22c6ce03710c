/*
 * Works out which console cells to write so that the window matches a grid. present() compares the
 * grid with the one remembered in shown_ and returns one rectangle around the differences, or a
 * size notice while fit_ finds the window too small. resize() updates the window and its fit and
 * forgets what was shown, so the next present() starts from nothing.
 */
#include "windows/cell_writer.hpp"

#include <algorithm>

#include "display/glyphs.hpp"

namespace windows {

std::uint16_t console_attributes(std::uint8_t pc) {
    // Blinking 0x9F becomes 0x801F: the colours stay in the low seven bits and the blink moves to
    // the underscore bit. pc_attribute() turns that back into 0x9F.
    return static_cast<std::uint16_t>((pc & 0x7F) | (console::blinks(pc) ? underscore : 0));
}

std::uint8_t pc_attribute(std::uint16_t attributes) {
    return static_cast<std::uint8_t>((attributes & 0x7F) | ((attributes & underscore) != 0 ? 0x80 : 0));
}

console_cell console_cell_of(console::cell c) {
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    return {static_cast<char16_t>(display::unicode_of(c.code)), console_attributes(c.attribute)};
}

cell_writer::cell_writer(window_area window, std::uint16_t notice_attributes)
    : window_(window),
      notice_attributes_(notice_attributes),
      fit_({console::screen_columns, smallest_rows}, {window.columns, window.rows}, "console window") {}

void cell_writer::resize(window_area window) {
    window_ = window;
    fit_.resize({window.columns, window.rows});
    shown_.forget();
}

bool cell_writer::shows_blank_screen() const {
    // The whole grid, whether or not the window shows it: after the quit the
    // whole window is blanked, the size notice's too.
    return shown_.has_grid() && display::blank_screen(shown_.grid(), console::screen_rows);
}

cell_update cell_writer::notice(const std::vector<std::string>& lines) const {
    // The whole window: blanks with the notice's lines from the top left.
    cell_update u;
    // At least one row and column, so the rectangle is never empty; lines too long or too many are
    // cut at its edges.
    const int rows = std::max(window_.rows, 1), columns = std::max(window_.columns, 1);
    u.bottom = rows - 1;
    u.right = columns - 1;
    u.cells.assign(static_cast<std::size_t>(rows * columns), console_cell{u' ', notice_attributes_});
    for (std::size_t r = 0; r < lines.size() && r < static_cast<std::size_t>(rows); ++r) {
        for (std::size_t c = 0; c < lines[r].size() && c < static_cast<std::size_t>(columns); ++c) {
            u.cells[r * static_cast<std::size_t>(columns) + c].character =
                static_cast<char16_t>(static_cast<unsigned char>(lines[r][c]));
        }
    }
    return u;
}

std::optional<cell_update> cell_writer::present(const console::grid& cells) {
    if (fit_.too_small()) {
        std::optional<cell_update> u;
        if (fit_.notice_due()) u = notice(fit_.put_notice());
        // Kept even though it is not drawn, so grid() still returns the latest one.
        shown_.keep(cells);
        return u;
    }
    // The comparison must come before show(), which replaces the grid it compares with.
    const std::vector<display::cell_run> runs = shown_.changes(cells, visible_rows());
    shown_.show(cells);
    if (runs.empty()) return std::nullopt;
    // One rectangle around every run.
    cell_update u{runs.front().row, console::screen_columns, runs.back().row, -1, {}};
    // left starts past the last column and right before the first, so the first run sets both.
    // Runs on row 3, columns 10 to 12, and row 5, columns 4 to 6, give rows 3 to 5 by columns 4 to
    // 12: 27 cells, the unchanged ones between rewritten as they are.
    for (const display::cell_run& run : runs) {
        u.left = std::min(u.left, run.first);
        u.right = std::max(u.right, run.last);
    }
    u.cells.reserve(static_cast<std::size_t>((u.bottom - u.top + 1) * (u.right - u.left + 1)));
    for (int r = u.top; r <= u.bottom; ++r) {
        for (int c = u.left; c <= u.right; ++c) {
            u.cells.push_back(console_cell_of(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        }
    }
    return u;
}

}  // namespace windows
