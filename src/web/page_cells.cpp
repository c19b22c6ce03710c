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
    if (console::blinks(cell.attribute)) out.foreground |= blink_bit;
    out.background = packed(display::palette_colour(console::background_of(cell.attribute)));
    return out;
}

std::vector<page_cell> changed_cells(const std::optional<console::grid>& before, const console::grid& now) {
    std::vector<page_cell> out;
    for (int row = 0; row < console::screen_rows; ++row) {
        for (int column = 0; column < console::screen_columns; ++column) {
            const auto r = static_cast<std::size_t>(row);
            const auto c = static_cast<std::size_t>(column);
            if (before && (*before)[r][c] == now[r][c]) continue;
            out.push_back(page_cell_of(row * console::screen_columns + column, now[r][c]));
        }
    }
    return out;
}

}  // namespace web
