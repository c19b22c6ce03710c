#pragma once
// A real terminal emulator screen (libvterm) for tests, fuzz targets and
// benchmarks: feed it the bytes a program writes and ask what a person would see.
//
//   test_support::vterm_screen screen(25, 80);
//   screen.feed(bytes);
//   screen.text(1, 1)        -> "A"       (UTF-8 text of the cell at row 1, column 1)
//   screen.row_text(3)       -> the row as UTF-8, trailing blanks removed
//   screen.cell(1, 1).fg     -> {0xAA, 0xAA, 0xAA}
//   screen.cursor()          -> {row, column}, 1-based
//   screen.cursor_visible()
//   screen.snapshot()        -> every cell, the cursor and the pen, to compare with a later one
//   screen.take_touched_cells() -> cells written or erased since the last call
//   screen.packed(1, 1)      -> the cell as plain numbers, cheap to compare in bulk
//   screen.changed(1, 1)     -> touched since the last forget_changes()
//
// Its palette is the PC one in terminal order, so a 16-colour SGR code and the
// same colour given as 24-bit RGB read back as the same rgb value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/grid.hpp"
#include "display/palette.hpp"

namespace test_support {

using display::rgb;

// The attributes a glyph is shown with, as the terminal holds them.
struct cell_look {
    rgb fg, bg;                   // resolved through the palette
    bool default_fg = false;      // the terminal's default colours, not a set one
    bool default_bg = false;
    bool indexed_fg = false;      // set with a palette index, not as RGB
    bool indexed_bg = false;
    std::uint8_t fg_index = 0;    // the palette index, when indexed
    std::uint8_t bg_index = 0;
    bool blink = false;
    bool bold = false;
    bool reverse = false;         // reverse video
    friend bool operator==(const cell_look&, const cell_look&) = default;
};

// A cell as plain numbers, for comparing many cells fast: its characters
// (zeros after the last; a cell never written to holds one blank) and its
// colours as colour_code() gives them.
inline constexpr std::size_t characters_per_cell = 6;
struct packed_cell {
    std::array<char32_t, characters_per_cell> characters{};
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const packed_cell&, const packed_cell&) = default;
};

// A colour as one number: 0xRRGGBB when given as RGB, indexed_colour plus
// the index when given from the palette, default_colour added for the
// terminal's own.
inline constexpr std::uint32_t indexed_colour = 1u << 24;
inline constexpr std::uint32_t default_colour = 1u << 25;
constexpr std::uint32_t colour_code(rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | std::uint32_t{c.blue};
}

struct screen_cell : cell_look {
    std::string text;             // UTF-8; "" for a cell never written to
    friend bool operator==(const screen_cell&, const screen_cell&) = default;
};

// The whole screen at one moment.
struct screen_snapshot {
    int rows = 0;
    int columns = 0;
    std::vector<screen_cell> cells;  // row by row; an unwritten cell reads as " "
    console::screen_position cursor;
    bool cursor_visible = true;
    cell_look pen;                   // what the next glyph written would get

    // 1-based row and column.
    const screen_cell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
    // The text of `length` cells of a row from a column on.
    std::string text(int row, int column, int length) const;
};

class vterm_screen {
public:
    vterm_screen(int rows, int columns);
    ~vterm_screen();
    vterm_screen(const vterm_screen&) = delete;
    vterm_screen& operator=(const vterm_screen&) = delete;

    // The terminal as new, at the given size: what a fresh one would be,
    // without the cost of making one (fuzz targets use one for every run).
    void reset(int rows, int columns);

    // Processes bytes as the terminal would.
    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    int rows() const;
    int columns() const;

    // 1-based row and column.
    screen_cell cell(int row, int column) const;
    std::string text(int row, int column) const { return cell(row, column).text; }
    // The same without building text or resolving colours, for checking
    // whole screens often.
    packed_cell packed(int row, int column) const;
    // The row's text as UTF-8; unwritten cells read as blanks, trailing blanks dropped.
    std::string row_text(int row) const;
    // True when text stands anywhere on one row.
    bool contains(std::string_view text) const;

    console::screen_position cursor() const;
    bool cursor_visible() const;

    screen_snapshot snapshot() const;

    // Lines that scrolled off the top since the start.
    int scrolled_lines() const;
    // Cells that the bytes since the last call wrote or erased, counted once per touch.
    std::size_t take_touched_cells();
    // Whether a cell, or any cell of a row, was written, erased, scrolled or
    // resized since the last forget_changes() (every cell after a reset or a
    // resize). A cell not changed shows what it showed then.
    bool changed(int row, int column) const;
    bool row_changed(int row) const;
    void forget_changes();

    // The bytes the terminal sends back (answers to queries such as CSI 6n)
    // since the last call.
    std::string take_answers();

    struct impl;  // the emulator itself, in the .cpp

private:
    std::unique_ptr<impl> impl_;
};

}  // namespace test_support
