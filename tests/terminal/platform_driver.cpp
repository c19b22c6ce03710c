// A small program on the terminal platform, for the tests that run it on a
// pseudo-terminal. It shows a grid with where it started and the keys it got,
// and ends the way a key asks:
//   q  orderly end, status 0        e  orderly end, status 7
//   s  SIGSEGV                      a  abort (SIGABRT)
//   x  exits without giving the terminal back (to prove the tests see that)
//   h  hides the cursor, v shows it again
//   f  fills rows 4 to 24 anew (a full frame of output)
//   !  overflows the stack (SIGSEGV with no stack left)
//   w  shows the screen, then is busy for 300 ms before it reads again
// Row 1: "START row column", row 2: "KEY code scan" of the last key, row 3:
// "TYPED " and the keys so far (characters as such, others as <code,scan>).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>

#include <unistd.h>

#include "terminal/open_terminal.hpp"

namespace {

// Deeper than any stack: each frame keeps its buffer alive.
int overflow_stack(int depth) {
    volatile char buffer[1024];
    buffer[depth % 1024] = 1;
    return depth == std::numeric_limits<int>::max() ? 0 : overflow_stack(depth + 1) + buffer[0];
}

void put(console::grid& g, int row, const std::string& text, std::uint8_t attribute) {
    auto& cells = g[static_cast<std::size_t>(row - 1)];
    for (auto& c : cells) c = {' ', attribute};
    for (std::size_t i = 0; i < text.size() && i < cells.size(); ++i) {
        cells[i].code = static_cast<std::uint8_t>(text[i]);
    }
}

}  // namespace

int main() {
    auto opened = terminal::open_terminal();
    if (!opened.platform) {
        std::fprintf(stderr, "partialshift: %s\n", opened.reason.c_str());
        return 2;
    }
    console::platform& platform = *opened.platform;
    const console::screen_position start = platform.start_position();

    console::grid g{};
    put(g, 1, "START " + std::to_string(start.row) + " " + std::to_string(start.column), 0x1F);
    put(g, 2, "KEY", 0x07);
    put(g, 3, "TYPED ", 0x07);
    // Something in every colour, blinking too, and the bottom-right cell.
    for (std::size_t c = 0; c < 80; ++c) {
        g[24][c] = {static_cast<std::uint8_t>(176 + c % 3), static_cast<std::uint8_t>(c % 128 + (c > 70 ? 0x80 : 0))};
    }
    g[24][79] = {'#', 0x4E};
    console::cursor_view cursor{{5, 10}, true};
    std::string typed = "TYPED ";
    std::uint8_t fills = 0;

    for (;;) {
        platform.show(g, cursor);
        const console::key k = platform.read_key();
        put(g, 2, "KEY " + std::to_string(k.code) + " " + std::to_string(k.scan), 0x07);
        if (k.code >= 32 && k.code < 127) {
            typed += static_cast<char>(k.code);
        } else {
            typed += "<" + std::to_string(k.code) + "," + std::to_string(k.scan) + ">";
        }
        if (typed.size() > 80) typed.erase(6, typed.size() - 80);
        put(g, 3, typed, 0x07);
        switch (k.code) {
            case 'q': platform.end(0); break;
            case 'e': platform.end(7); break;
            case 's': std::raise(SIGSEGV); break;
            case 'a': std::abort();
            case 'x': _exit(3);
            case 'h': cursor.visible = false; break;
            case 'v': cursor.visible = true; break;
            case 'f':
                ++fills;
                for (std::size_t r = 3; r < 24; ++r) {
                    for (auto& cell : g[r]) cell = {static_cast<std::uint8_t>('A' + fills % 26), static_cast<std::uint8_t>(fills % 128)};
                }
                break;
            case '!': std::exit(overflow_stack(0));
            case 'w':
                platform.show(g, cursor);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                break;
            default: break;
        }
    }
}
