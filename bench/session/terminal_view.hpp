#pragma once
// What a terminal of the given size shows after the program's bytes, read
// through libvterm: every cell with its glyph and colours, the cursor, the pen
// (the attributes the next glyph would get), and how many cells the bytes
// touched. The terminal's answers to queries go back through a callback.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;

namespace bench {

// A colour as the terminal holds it: a palette index or an RGB value.
struct colour {
    bool indexed = true;
    std::uint32_t value = 0;  // index, or 0xRRGGBB
    bool is_default = false;
    friend bool operator==(const colour&, const colour&) = default;
};

struct pen {
    colour fg, bg;
    bool blink = false;
    friend bool operator==(const pen&, const pen&) = default;
};

struct shown_cell {
    char32_t glyph = U' ';  // an unwritten cell reads as a blank
    pen look;
    friend bool operator==(const shown_cell&, const shown_cell&) = default;
};

struct position {
    int row = 1;     // from 1
    int column = 1;  // from 1
    friend bool operator==(const position&, const position&) = default;
};

struct snapshot {
    int rows = 0;
    int columns = 0;
    std::vector<shown_cell> cells;  // row by row
    position cursor;
    bool cursor_visible = true;
    pen current;

    const shown_cell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
    // The UTF-8 text of a row, from a column on, `length` cells.
    std::string text(int row, int column, int length) const;
};

class terminal_view {
public:
    terminal_view(int rows, int columns);
    ~terminal_view();
    terminal_view(const terminal_view&) = delete;
    terminal_view& operator=(const terminal_view&) = delete;

    // Where the terminal's answers (such as the cursor position report) go.
    void on_answer(std::function<void(std::string_view)> send) { answer_ = std::move(send); }

    void feed(std::string_view bytes);
    snapshot take_snapshot() const;
    // Cells that the bytes since the last call wrote or erased, counted once per touch.
    std::size_t take_touched_cells();

private:
    VTerm* vt_ = nullptr;
    int rows_;
    int columns_;
    bool cursor_visible_ = true;
    std::size_t touched_ = 0;
    std::function<void(std::string_view)> answer_;

    friend struct terminal_view_callbacks;
};

}  // namespace bench
