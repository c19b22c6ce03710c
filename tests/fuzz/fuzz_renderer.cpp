// The renderer on arbitrary sequences of grids, cursors, terminal sizes and
// lost terminal contents, checked through a real terminal emulator (libvterm,
// read through the test harness's screen): after every present the terminal
// must show exactly the grid (every glyph in its colours and blinking, nothing
// beyond the grid's 25 rows and 80 columns) and the cursor where and as the
// console asked, and a second present of the same grid must send nothing. A
// terminal too small for the grid gets its notice and nothing else is
// checked. Only the cells that the emulator or the grid changed since the
// last check can differ from it, and only they are compared.
//
// Input: byte 0 chooses the glyph set, the colour depth and the terminal size;
// then operations, each an opcode byte and its arguments.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "byte_reader.hpp"
#include "console/grid.hpp"
#include "console/platform.hpp"
#include "display/glyphs.hpp"
#include "screen_match.hpp"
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

// The cursor where and as the console asked: shown only when on a row of
// the grid the terminal has.
void check_cursor(const test_support::vterm_screen& term, console::cursor_view cursor, terminal::terminal_size size) {
    const int rows = std::min(size.rows, console::screen_rows);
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

    const fuzz::expected_looks& looks = fuzz::looks_for(style.glyphs, style.colours);
    terminal::renderer renderer(style, term_size);
    // One emulator for each starting size, reset to new for every run:
    // making one, or giving one another size (a new screen buffer), costs
    // more than most runs.
    static std::array<std::unique_ptr<test_support::vterm_screen>, sizes.size()> emulators;
    auto& emulator = emulators[(setup >> 2) % sizes.size()];
    if (!emulator) emulator = std::make_unique<test_support::vterm_screen>(term_size.rows, term_size.columns);
    test_support::vterm_screen& term = *emulator;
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
        // Only the cells that the terminal or the grid changed since the
        // last check can differ: every other one was right then.
        if (const auto wrong = fuzz::compare_changed(term, cells, checked_whole ? &checked : nullptr,
                                                     std::min(term_size.rows, console::screen_rows), looks)) {
            fail(wrong->what, wrong->row, wrong->column);
        }
        check_cursor(term, cursor, term_size);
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
