// The renderer on arbitrary sequences of grids, cursors, terminal sizes and
// lost terminal contents, checked through a real terminal emulator (libvterm,
// read through the test harness's screen): after every present the terminal
// must show exactly the grid (every glyph in its colours and blinking, nothing
// beyond the grid's 25 rows and 80 columns) and the cursor where and as the
// console asked, and a second present of the same grid must send nothing. A terminal too small for the grid gets its
// notice and nothing else is checked.
//
// Input: byte 0 chooses the glyph set, the colour depth and the terminal size;
// then operations, each an opcode byte and its arguments.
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
#include "console/platform.hpp"
#include "display/glyphs.hpp"
#include "display/palette.hpp"
#include "support/vterm_screen.hpp"
#include "terminal/renderer.hpp"

namespace {

// What led to the present being checked, for the report.
const char* situation = "";

[[noreturn]] void fail(const char* what, int row = 0, int column = 0) {
    std::fprintf(stderr, "renderer: %s (row %d, column %d)%s\n", what, row, column, situation);
    std::abort();
}

constexpr std::array<terminal::terminal_size, 8> sizes{{
    {25, 80}, {24, 80}, {30, 100}, {25, 81}, {23, 80}, {25, 79}, {40, 132}, {1, 1},
}};

// The palette index a terminal stores for a PC colour given as SGR 30-37/90-97
// (foreground) or 40-47 (background).
constexpr std::array<int, 8> ansi_index = {0, 4, 2, 6, 1, 5, 3, 7};

char32_t first_character(std::string_view utf8) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.empty()) return 0;
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (b(0) < 0xF0) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

bool same_colour(bool indexed, std::uint8_t index, display::rgb shown, std::uint8_t colour, bool foreground,
                 terminal::colour_depth depth) {
    if (depth == terminal::colour_depth::true_colour) return !indexed && shown == display::palette_colour(colour);
    const int want = ansi_index[colour & 7] + (foreground && colour >= 8 ? 8 : 0);
    return indexed && index == want;
}

// Rows as bits, row r as bit r - 1 (the emulator's changed rows).
bool in_rows(std::uint64_t rows, int r) { return r > 64 || ((rows >> (r - 1)) & 1) != 0; }

// Checks the rows named: those the emulator changed since the last check and
// those whose cells the console changed. Every other row showed, at the last
// check, what it should show now, and still does.
void check(const test_support::vterm_screen& term, const console::grid& cells, console::cursor_view cursor,
           terminal::terminal_size size, terminal::render_style style, std::uint64_t rows_to_check) {
    const int rows = std::min(size.rows, console::screen_rows);
    for (int r = 1; r <= size.rows; ++r) {
        if (!in_rows(rows_to_check, r)) continue;
        for (int c = 1; c <= size.columns; ++c) {
            const char32_t got = term.glyph(r, c);
            if (r > rows || c > console::screen_columns) {
                if (got != U' ') fail("a glyph outside the grid", r, c);
                continue;
            }
            const console::cell& want = cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            if (got != first_character(display::glyph_text(want.code, style.glyphs))) fail("wrong glyph", r, c);
            const test_support::cell_look shown = term.look(r, c);
            if (!same_colour(shown.indexed_fg, shown.fg_index, shown.fg, console::foreground_of(want.attribute), true,
                             style.colours)) {
                fail("wrong foreground", r, c);
            }
            if (!same_colour(shown.indexed_bg, shown.bg_index, shown.bg, console::background_of(want.attribute), false,
                             style.colours)) {
                fail("wrong background", r, c);
            }
            if (shown.blink != console::blinks(want.attribute)) fail("wrong blinking", r, c);
        }
    }
    const bool on_screen = cursor.position.row >= 1 && cursor.position.row <= rows;
    const bool should_show = cursor.visible && on_screen;
    if (term.cursor_visible() != should_show) {
        fail(should_show ? "the terminal hides the cursor that the console shows"
                         : "the terminal shows the cursor that the console hides",
             cursor.position.row, cursor.position.column);
    }
    if (should_show && term.cursor() != cursor.position) {
        fail("cursor position", cursor.position.row, cursor.position.column);
    }
}

constexpr int most_presents = 4;

bool too_small(terminal::terminal_size size) {
    return size.rows < terminal::smallest_size.rows || size.columns < terminal::smallest_size.columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::byte_reader in(data, size);
    const std::uint8_t setup = in.byte();
    terminal::render_style style;
    style.glyphs = (setup & 1) ? display::glyph_set::ascii : display::glyph_set::unicode;
    style.colours = (setup & 2) ? terminal::colour_depth::true_colour : terminal::colour_depth::sixteen;
    terminal::terminal_size term_size = sizes[(setup >> 2) % sizes.size()];

    terminal::renderer renderer(style, term_size);
    // One emulator for every run, reset to new: making one costs more than
    // most runs.
    static test_support::vterm_screen term(term_size.rows, term_size.columns);
    term.reset(term_size.rows, term_size.columns);
    term.feed(renderer.start());

    console::grid cells{};
    console::cursor_view cursor{{1, 1}, false};
    // The grid as last checked, and whether a check has been made since the
    // terminal last changed size or was too small to be checked.
    console::grid checked{};
    bool checked_whole = false;
    // A present of a changed screen costs as much as all the rest of a run:
    // a few a run keep the fuzzer at thousands of runs a second, and it is
    // the order of changes before a present that finds faults, not their
    // number. Those beyond the limit are left out, the last one kept.
    int presents = 0;
    const auto present_and_check = [&](const char* after) {
        if (++presents > most_presents && after != nullptr) return;
        situation = after == nullptr ? "" : after;
        term.feed(renderer.present(cells, cursor));
        if (too_small(term_size)) {
            checked_whole = false;
            return;
        }
        std::uint64_t rows_to_check = term.take_changed_rows();
        for (std::size_t r = 0; r < cells.size(); ++r)
            if (!checked_whole || cells[r] != checked[r]) rows_to_check |= std::uint64_t{1} << r;
        if (!checked_whole) rows_to_check = ~std::uint64_t{0};
        check(term, cells, cursor, term_size, style, rows_to_check);
        checked = cells;
        checked_whole = true;
        if (!renderer.present(cells, cursor).empty()) fail("a second present of the same screen sent bytes");
    };

    for (int step = 0; !in.empty() && step < 200; ++step) {
        switch (in.byte() % 7) {
            case 0: {  // a few cells
                const int count = 1 + in.byte() % 8;
                for (int i = 0; i < count; ++i) {
                    const auto r = static_cast<std::size_t>(in.byte() % console::screen_rows);
                    const auto c = static_cast<std::size_t>(in.byte() % console::screen_columns);
                    cells[r][c] = console::cell{in.byte(), in.byte()};
                }
                break;
            }
            case 1: {  // a run of one cell along a row, wrapping to the next
                constexpr std::size_t all = console::screen_rows * console::screen_columns;
                const std::size_t start = static_cast<std::size_t>(in.byte() | (in.byte() << 8)) % all;
                const std::size_t length = in.byte() * 8u;
                const console::cell fill{in.byte(), in.byte()};
                for (std::size_t i = start; i < std::min(start + length, all); ++i) {
                    cells[i / console::screen_columns][i % console::screen_columns] = fill;
                }
                break;
            }
            case 2:
                cursor.position = {1 + in.byte() % console::screen_rows, 1 + in.byte() % console::screen_columns};
                cursor.visible = (in.byte() & 1) != 0;
                break;
            case 3:
                present_and_check("");
                break;
            case 4: {  // a stop: the terminal given back, used by the shell, taken again
                term.feed(renderer.finish());
                std::string shell;
                const int n = in.byte() % 32;
                for (int i = 0; i < n; ++i) shell += static_cast<char>(0x20 + in.byte() % 0x5F);
                term.feed("\r\n" + shell + "\r\n");
                term.feed(renderer.start());
                renderer.invalidate();
                present_and_check(", after the terminal was given back and taken again");
                break;
            }
            case 5:
                term_size = sizes[in.byte() % sizes.size()];
                term.resize(term_size.rows, term_size.columns);
                checked_whole = false;
                renderer.resize(term_size);
                present_and_check(", after a resize");
                break;
            default:
                cells = {};
                for (auto& row : cells) row.fill(console::cell{console::blank_code, in.byte()});
                break;
        }
    }
    present_and_check(nullptr);
    return 0;
}
