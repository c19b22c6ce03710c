// Takes over the console on standard input and output, shows a screen with the
// cursor hidden, then ends the way its argument names: a crash or
// std::terminate. The test of the ends reads the console afterwards.
#include <windows.h>

#include <exception>
#include <string_view>

#include "console/grid.hpp"
#include "windows/open_console.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    // A crash ends the process without wine's debugger once the filter is done.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    console::opened_platform opened = windows::open_console();
    if (!opened.platform) return 65;
    console::grid cells{};
    for (console::grid_row& row : cells) row.fill(console::cell{'#', 0x4F});
    opened.platform->show(cells, console::cursor_view{{1, 1}, false});

    const std::string_view how = argv[1];
    if (how == "crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "terminate") {
        std::terminate();
    }
    return 66;
}
