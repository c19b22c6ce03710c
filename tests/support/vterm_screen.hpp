#pragma once
// A real terminal emulator screen (libvterm) for tests: feed it the bytes a
// program writes and ask what a person would see.
//
//   test_support::vterm_screen screen(25, 80);
//   screen.feed(bytes);
//   screen.text(1, 1)        -> "A"       (UTF-8 text of the cell at row 1, column 1)
//   screen.row_text(3)       -> the row as UTF-8, trailing blanks removed
//   screen.cell(1, 1).fg     -> {0xAA, 0xAA, 0xAA}
//   screen.cursor()          -> {row, column}, 1-based
//   screen.cursor_visible()
//
// Its palette is the PC one in terminal order, so a 16-colour SGR code and the
// same colour given as 24-bit RGB read back as the same rgb value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/grid.hpp"

namespace test_support {

struct rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const rgb&, const rgb&) = default;
};

struct screen_cell {
    std::string text;             // UTF-8; "" for a cell never written to
    rgb fg, bg;                   // resolved through the palette
    bool default_fg = false;      // the terminal's default colours, not a set one
    bool default_bg = false;
    bool indexed_fg = false;      // set with a palette index, not as RGB
    bool indexed_bg = false;
    bool blink = false;
};

class vterm_screen {
public:
    vterm_screen(int rows, int columns);
    ~vterm_screen();
    vterm_screen(const vterm_screen&) = delete;
    vterm_screen& operator=(const vterm_screen&) = delete;

    // Processes bytes as the terminal would.
    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    int rows() const;
    int columns() const;

    // 1-based row and column.
    screen_cell cell(int row, int column) const;
    std::string text(int row, int column) const { return cell(row, column).text; }
    // The row's text as UTF-8; unwritten cells read as blanks, trailing blanks dropped.
    std::string row_text(int row) const;
    // True when text stands anywhere on one row.
    bool contains(std::string_view text) const;

    console::screen_position cursor() const;
    bool cursor_visible() const;

    // Lines that scrolled off the top since the start.
    int scrolled_lines() const;

    // The bytes the terminal sends back (answers to queries such as CSI 6n)
    // since the last call.
    std::string take_answers();

    struct impl;  // the emulator itself, in the .cpp

private:
    std::unique_ptr<impl> impl_;
};

}  // namespace test_support
