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
using console::grid;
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

// The screen's rules, written out plainly.
struct model {
    grid cells{};
    int row = 1;
    int column = 1;  // 0 while a wrap is pending
    std::uint8_t attribute = console::normal_attribute;
    std::uint8_t border = 0;
    bool visible = false;

    void scroll() {
        for (int r = 1; r < scroll_rows; ++r) cells[static_cast<std::size_t>(r - 1)] = cells[static_cast<std::size_t>(r)];
        cells[scroll_rows - 1].fill(cell{console::blank_code, attribute});
        row = scroll_rows;
        column = 1;
    }
    void end_wrap() {
        if (column == 0) scroll();
    }
    void new_line() {
        end_wrap();
        column = 1;
        if (row <= scroll_rows - 1) ++row;
        else scroll();
    }
    void write(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            end_wrap();
            cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
                cell{static_cast<std::uint8_t>(text[i]), attribute};
            ++column;
            if (column <= screen_columns) continue;
            if (row < scroll_rows) {
                ++row;
                column = 1;
            } else if (i + 1 < text.size()) {
                scroll();
            } else {
                row = scroll_rows;
                column = 0;
            }
        }
    }
    void print(std::string_view text) {
        const long n = static_cast<long>(text.size());
        if (n <= screen_columns && column + n - 1 > screen_columns) new_line();
        write(text);
    }
    void move_back() {
        end_wrap();
        if (column > 1) --column;
        else if (row > 1) {
            --row;
            column = screen_columns;
        }
    }
    bool locate(std::int16_t r, std::int16_t c) {
        if (r != omitted && (r < 1 || r > screen_rows)) return false;
        if (c != omitted && (c < 1 || c > screen_columns)) return false;
        if (r != omitted) row = r;
        if (c != omitted) column = c;
        return true;
    }
    bool set_color(std::int16_t f, std::int16_t b, std::int16_t d) {
        if (f != omitted) {
            if (f < 0 || f > 31) return false;
            attribute = static_cast<std::uint8_t>((attribute & 0x70) | (f & 0x0F) | (f >= 16 ? 0x80 : 0));
        }
        if (b != omitted) {
            if (b < 0 || b > 15) return false;
            attribute = static_cast<std::uint8_t>((attribute & 0x8F) | ((b & 0x07) << 4));
        }
        if (d != omitted) {
            if (d < 0 || d > 15) return false;
            border = static_cast<std::uint8_t>(d);
        }
        return true;
    }
};

bool same(const console::screen& s, const model& m) {
    return s.cells() == m.cells && s.cursor_row() == m.row && s.cursor_column() == m.column &&
           s.attribute() == m.attribute && s.border() == m.border && s.cursor_visible() == m.visible;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const console::screen_position start{1 + in.byte() % screen_rows, 1 + in.byte() % screen_columns};
    console::screen s(start);
    model m;
    m.row = start.row;
    m.column = start.column;
    if (m.row == screen_rows) m.new_line();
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
                m.cells = {};
                for (auto& r : m.cells) r.fill(cell{console::blank_code, m.attribute});
                m.row = 1;
                m.column = 1;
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
                m.attribute = a;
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
