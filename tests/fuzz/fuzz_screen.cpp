// Arbitrary sequences of screen operations on the console's text screen. After
// every operation the screen must keep the grid's invariants: the cursor in
// range (column 0 only for a pending wrap), the visible cursor on a cell, row 25
// never moved by a scroll and written only by text that starts on it, a failed
// locate or set_color exactly when an argument is out of range and nothing
// changed by a failed locate. Beyond that, the whole state is compared with a
// plain model written from the screen's rules.
//
// Input: two bytes for the start position, then operations, each an opcode byte
// and its arguments (see next_argument and next_text).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "byte_reader.hpp"
#include "console/grid.hpp"
#include "console/screen.hpp"

namespace {

using console::cell;
using console::omitted;
using console::screen_columns;
using console::screen_rows;
using console::scroll_rows;

[[noreturn]] void fail(const char* what, std::size_t step) {
    std::fprintf(stderr, "text screen: %s (operation %zu)\n", what, step);
    std::abort();
}

class input : public fuzz::byte_reader {
public:
    using byte_reader::byte_reader;

    // Mostly small values around the valid ranges, sometimes the edges of the
    // 16-bit range, "omitted", or two raw bytes.
    std::int16_t next_argument() {
        const std::uint8_t b = byte();
        switch (b) {
            case 0xF8: return omitted;
            case 0xF9: return -32767;
            case 0xFA: return 32767;
            case 0xFB: return -1;
            case 0xFC:
            case 0xFD:
            case 0xFE:
            case 0xFF: {
                const auto low = byte();
                return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (byte() << 8)));
            }
            default: return static_cast<std::int16_t>(b - 8);
        }
    }

    // A text of up to 254 given bytes, or (length byte 255) a long run of one
    // byte, to cross many rows and scrolls at once.
    std::string next_text() {
        const std::uint8_t length = byte();
        if (length == 255) {
            const std::size_t run = static_cast<std::size_t>(byte() | (byte() << 8)) % 5000;
            return std::string(run, static_cast<char>(byte()));
        }
        std::string text;
        for (std::uint8_t i = 0; i < length && !empty(); ++i) text += static_cast<char>(byte());
        return text;
    }
};

// The screen's rules, written out again in another shape than the screen's
// own, so that a mistake in one shows as a difference: the cells in one flat
// run of 25 * 80 (row after row), the cursor as an index into it, a pending
// wrap as a flag of its own (the cursor then stands on the cell that filled
// the row) and the attribute as its three parts.
struct model {
    static constexpr int row_length = screen_columns;
    static constexpr int row_24_start = (scroll_rows - 1) * row_length;
    static constexpr int row_25_start = scroll_rows * row_length;

    std::array<cell, screen_rows * screen_columns> cells{};
    int at = 0;  // the cursor: (row - 1) * 80 + column - 1
    bool wrap_pending = false;
    std::uint8_t colour = 7;      // 0..15, light grey
    std::uint8_t background = 0;  // 0..7, black
    bool blink = false;
    std::uint8_t border = 0;
    bool visible = false;

    [[nodiscard]] int row() const { return at / row_length + 1; }
    [[nodiscard]] int column() const { return at % row_length + 1; }
    [[nodiscard]] std::uint8_t attribute() const {
        return static_cast<std::uint8_t>(colour | background << 4 | (blink ? 0x80 : 0));
    }
    void set_attribute(std::uint8_t a) {
        colour = static_cast<std::uint8_t>(a % 16);
        background = static_cast<std::uint8_t>(a / 16 % 8);
        blink = (a & 0x80) != 0;
    }
    void move_to(int r, int c) { at = (r - 1) * row_length + c - 1; }

    void clear() {
        cells.fill(cell{console::blank_code, attribute()});
        at = 0;
        wrap_pending = false;
    }
    // Rows 2..24 move up one, row 24 comes in blank, the cursor to its start.
    void scroll() {
        std::copy(cells.begin() + row_length, cells.begin() + row_25_start, cells.begin());
        std::fill(cells.begin() + row_24_start, cells.begin() + row_25_start, cell{console::blank_code, attribute()});
        at = row_24_start;
        wrap_pending = false;
    }
    void carry_out_wrap() {
        if (wrap_pending) scroll();
    }
    void new_line() {
        carry_out_wrap();
        if (row() < scroll_rows) move_to(row() + 1, 1);
        else scroll();  // from row 24 or 25
    }
    void put(char c, bool more_follow) {
        carry_out_wrap();
        cells[static_cast<std::size_t>(at)] = cell{static_cast<std::uint8_t>(c), attribute()};
        if (column() < row_length || row() < scroll_rows) {
            ++at;  // the flat index runs on into the next row by itself
        } else if (more_follow) {
            scroll();
        } else {
            at = row_25_start - 1;  // row 24, column 80, also after row 25
            wrap_pending = true;
        }
    }
    void write(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) put(text[i], i + 1 < text.size());
    }
    // A text that would fit on a row but not into what is left of this one
    // starts on the next; a pending wrap leaves a whole row.
    void print(std::string_view text) {
        const auto whole_row = static_cast<std::size_t>(row_length);
        const auto left = wrap_pending ? whole_row : static_cast<std::size_t>(row_length - column() + 1);
        if (text.size() <= whole_row && text.size() > left) new_line();
        write(text);
    }
    // One cell back in the flat run is column 80 of the row above at column 1.
    void move_back() {
        carry_out_wrap();
        if (at > 0) --at;
    }
    bool locate(std::int16_t r, std::int16_t c) {
        const bool row_given = r != omitted;
        const bool column_given = c != omitted;
        if (row_given && (r < 1 || r > screen_rows)) return false;
        if (column_given && (c < 1 || c > screen_columns)) return false;
        // Without a column a pending wrap stays pending, on the new row.
        move_to(row_given ? r : row(), column_given ? c : column());
        if (column_given) wrap_pending = false;
        return true;
    }
    bool set_color(std::int16_t f, std::int16_t b, std::int16_t d) {
        if (f != omitted) {
            if (f < 0 || f > 31) return false;
            colour = static_cast<std::uint8_t>(f % 16);
            blink = f >= 16;
        }
        if (b != omitted) {
            if (b < 0 || b > 15) return false;
            background = static_cast<std::uint8_t>(b % 8);
        }
        if (d != omitted) {
            if (d < 0 || d > 15) return false;
            border = static_cast<std::uint8_t>(d);
        }
        return true;
    }
};

bool same(const console::screen& s, const model& m) {
    for (int i = 0; i < screen_rows * screen_columns; ++i) {
        const auto row = static_cast<std::size_t>(i / screen_columns);
        const auto column = static_cast<std::size_t>(i % screen_columns);
        if (s.cells()[row][column] != m.cells[static_cast<std::size_t>(i)]) return false;
    }
    const console::cursor_view shown = s.visible_cursor();
    return s.wrap_pending() == m.wrap_pending && s.cursor_row() == m.row() &&
           s.cursor_column() == (m.wrap_pending ? 0 : m.column()) &&
           shown.position == (console::screen_position{m.row(), m.column()}) && s.attribute() == m.attribute() &&
           s.border() == m.border && s.cursor_visible() == m.visible && shown.visible == m.visible;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const console::screen_position start{1 + in.byte() % screen_rows, 1 + in.byte() % screen_columns};
    console::screen s(start);
    model m;
    m.move_to(start.row, start.column);
    if (m.row() == screen_rows) m.new_line();
    if (!same(s, m)) fail("start differs from the rules", 0);

    // A locate that gives only a row keeps a pending wrap, now off row 24, until
    // the next character or new_line carries it out.
    bool displaced_wrap = false;
    for (std::size_t step = 1; !in.empty() && step < 2000; ++step) {
        const console::grid_row row25 = s.cells()[screen_rows - 1];
        const int start_row = s.cursor_row();
        const int start_column = s.cursor_column();
        bool may_write_row25 = false;
        bool text_from_row25 = false;  // only to the right of the text's start

        switch (in.byte() % 9) {
            case 0:
                s.clear_screen();
                m.clear();
                may_write_row25 = true;
                break;
            case 1: {
                const std::int16_t r = in.next_argument();
                const std::int16_t c = in.next_argument();
                const model before = m;
                const bool expected = m.locate(r, c);
                if (s.locate(r, c) != expected) fail("locate judged its arguments wrongly", step);
                if (!expected && !same(s, before)) fail("a failed locate changed the screen", step);
                if (expected && start_column == 0 && c == omitted) displaced_wrap = true;
                break;
            }
            case 2: {
                const std::int16_t f = in.next_argument();
                const std::int16_t b = in.next_argument();
                const std::int16_t d = in.next_argument();
                if (s.set_color(f, b, d) != m.set_color(f, b, d)) fail("set_color judged its arguments wrongly", step);
                break;
            }
            case 3: {
                const bool v = (in.byte() & 1) != 0;
                s.set_cursor_visible(v);
                m.visible = v;
                break;
            }
            case 4: {
                const std::string text = in.next_text();
                s.print_text(text);
                m.print(text);
                const bool fits = text.size() > screen_columns ||
                                  start_column + static_cast<long>(text.size()) - 1 <= screen_columns;
                may_write_row25 = text_from_row25 = start_row == screen_rows && start_column != 0 && fits;
                break;
            }
            case 5: {
                const std::string text = in.next_text();
                s.write_text(text);
                m.write(text);
                may_write_row25 = text_from_row25 = start_row == screen_rows && start_column != 0;
                break;
            }
            case 6:
                s.new_line();
                m.new_line();
                break;
            case 7:
                s.move_back();
                m.move_back();
                break;
            default: {
                const std::uint8_t a = in.byte();
                s.set_attribute(a);
                m.set_attribute(a);
                break;
            }
        }

        if (s.cursor_row() < 1 || s.cursor_row() > screen_rows) fail("cursor row out of range", step);
        if (s.cursor_column() < 0 || s.cursor_column() > screen_columns) fail("cursor column out of range", step);
        if (s.cursor_column() != 0) displaced_wrap = false;
        if (s.cursor_column() == 0 && s.cursor_row() != scroll_rows && !displaced_wrap) {
            fail("a wrap pending off row 24", step);
        }
        const console::cursor_view shown = s.visible_cursor();
        if (shown.position.row < 1 || shown.position.row > screen_rows || shown.position.column < 1 ||
            shown.position.column > screen_columns) {
            fail("visible cursor off the grid", step);
        }
        const console::grid_row& now25 = s.cells()[screen_rows - 1];
        if (!may_write_row25 && now25 != row25) fail("row 25 changed", step);
        if (text_from_row25) {
            for (int c = 1; c < start_column; ++c) {
                if (now25[static_cast<std::size_t>(c - 1)] != row25[static_cast<std::size_t>(c - 1)]) {
                    fail("row 25 changed left of the text", step);
                }
            }
        }
        if (!same(s, m)) fail("state differs from the rules", step);
    }
    return 0;
}
