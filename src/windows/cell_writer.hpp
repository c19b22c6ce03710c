#pragma once
// Turns the console's grid into the cells of a Windows console window: each
// present writes only the rectangle that holds the runs of cells that changed
// on what the window shows. Free of the Windows headers: the platform copies a
// console_cell into a CHAR_INFO and an update's area into a SMALL_RECT.
#include <cstdint>
#include <optional>
#include <vector>

#include "console/grid.hpp"
#include "display/screen_fit.hpp"
#include "display/shown_grid.hpp"

namespace windows {

// A CHAR_INFO: the character and the attribute word of one console cell.
struct console_cell {
    char16_t character = u' ';
    std::uint16_t attributes = 0;
    friend bool operator==(const console_cell&, const console_cell&) = default;
};

// The console's attribute word for a PC attribute byte. Bits 0 to 6 mean the
// same colours on both; bit 7 is background intensity in the console, so a
// blinking foreground, which the console cannot show, is underlined instead.
std::uint16_t console_attributes(std::uint8_t pc_attribute);
inline constexpr std::uint16_t underscore = 0x8000;  // COMMON_LVB_UNDERSCORE

// The PC attribute byte of a console attribute word, for reading a window back.
std::uint8_t pc_attribute(std::uint16_t console_attributes);

// The console cell that shows a grid cell: its code page glyph as Unicode.
console_cell console_cell_of(console::cell c);

// The visible part of the screen buffer, in buffer coordinates.
struct window_area {
    int left = 0;
    int top = 0;
    int columns = 80;
    int rows = 25;
    friend bool operator==(const window_area&, const window_area&) = default;
};

// The grid needs 80 columns; its 25th row is left out in a 24-row window.
inline constexpr int smallest_rows = 24;

// Cells to write: a rectangle of rows and columns from the window's top left
// (0-based, last ones included) and its cells, row by row.
struct cell_update {
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<console_cell> cells;
};

class cell_writer {
public:
    explicit cell_writer(window_area window = {}, std::uint16_t notice_attributes = 0x07);

    // The cells that make the window show this grid; none when it shows it
    // already. In a window smaller than 80 x 24 a notice of the size needed
    // stands instead.
    std::optional<cell_update> present(const console::grid& cells);

    // The window moved or changed size: the next present writes in full.
    void resize(window_area window);
    const window_area& window() const { return window_; }
    bool too_small() const { return fit_.too_small(); }
    // Rows of the grid the window shows.
    int visible_rows() const { return fit_.grid_rows(); }

    // The window's contents are unknown: the next present writes in full.
    void invalidate() { shown_.forget(); }

    // The last grid presented, kept for writing it again, and whether there is one.
    bool has_grid() const { return shown_.has_grid(); }
    const console::grid& grid() const { return shown_.grid(); }
    // Whether the last grid presented is blank: the quit's screen.
    bool shows_blank_screen() const;

private:
    cell_update notice(const std::vector<std::string>& lines) const;

    window_area window_;
    std::uint16_t notice_attributes_;
    display::screen_fit fit_;
    display::shown_grid shown_;
};

}  // namespace windows
