/*
 * Flattens runs of changed cells into one list for the page. page_cells() walks the runs in the
 * order given, and page_cell_of() resolves each cell's code to a character and its attribute to
 * two packed colours. No state is kept here: the caller decides what has changed.
 */
#include "web/page_cells.hpp"

#include "display/glyphs.hpp"
#include "display/palette.hpp"

namespace web {
namespace {

std::uint32_t packed(display::rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

}  // namespace

page_cell page_cell_of(int index, console::cell cell) {
    page_cell out;
    out.index = static_cast<std::uint32_t>(index);
    out.character = static_cast<std::uint32_t>(display::unicode_of(cell.code));
    out.foreground = packed(display::palette_colour(console::foreground_of(cell.attribute)));
    // packed() fills only bits 0 to 23, so the flag leaves the colour intact.
    if (console::blinks(cell.attribute)) out.foreground |= blink_bit;
    out.background = packed(display::palette_colour(console::background_of(cell.attribute)));
    return out;
}

std::vector<page_cell> page_cells(const console::grid& now, const std::vector<display::cell_run>& runs) {
    std::vector<page_cell> out;
    for (const display::cell_run& run : runs) {
        const auto& row = now[static_cast<std::size_t>(run.row)];
        for (int column = run.first; column <= run.last; ++column) {
            // Both count from 0: row 1, column 2 gives 1 * 80 + 2 = 82.
            const int index = run.row * console::screen_columns + column;
            out.push_back(page_cell_of(index, row[static_cast<std::size_t>(column)]));
        }
    }
    return out;
}

}  // namespace web
