#pragma once
// The cells of the grid as the page draws them: each cell's Unicode character
// and its two colours, already looked up, so that the page needs neither the
// code page nor the palette. Only the cells that changed go to the page.
#include <cstdint>
#include <vector>

#include "console/grid.hpp"
#include "display/shown_grid.hpp"

namespace web {

// Four 32-bit words a cell, as the page reads them from the module's memory.
struct page_cell {
    std::uint32_t index = 0;       // (row - 1) * 80 + (column - 1)
    std::uint32_t character = 0;   // the glyph's Unicode character
    std::uint32_t foreground = 0;  // 0xRRGGBB; bit 24 set when the cell blinks
    std::uint32_t background = 0;  // 0xRRGGBB
    friend bool operator==(const page_cell&, const page_cell&) = default;
};

inline constexpr std::uint32_t blink_bit = std::uint32_t{1} << 24;

page_cell page_cell_of(int index, console::cell cell);

// The cells of these runs of `now`, in order.
std::vector<page_cell> page_cells(const console::grid& now, const std::vector<display::cell_run>& runs);

}  // namespace web
