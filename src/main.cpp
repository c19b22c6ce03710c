// partialshift: sets up the terminal and the console, then runs the calculator.
#include <cstdio>
#include <cstring>

#include "calculator/run_calculator.hpp"
#include "console/console.hpp"
#include "terminal/open_terminal.hpp"

namespace {

constexpr const char* usage =
    "usage: partialshift [--help | --version]\n"
    "\n"
    "A harmonic shift calculator for the ORVEX Q7200 synthesizer. Type a frequency\n"
    "ratio from 0.25 to 31.99 and press Enter: the screen shows the power-of-two\n"
    "harmonic it is referred to, the transposition in semitones, the detune in steps\n"
    "of 50/63 cent, and where harmonics 1 to 63 land after the shift. Backspace or\n"
    "Left erases a character, Esc the entry; an empty entry quits.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("partialshift %s\n", PARTIALSHIFT_VERSION);
            return 0;
        }
        std::fprintf(stderr, "partialshift: unknown argument '%s' (try --help)\n", argv[1]);
        return 2;
    }

    terminal::opened_terminal opened = terminal::open_terminal();
    if (!opened.platform) {
        std::fprintf(stderr, "partialshift: %s\n", opened.reason.c_str());
        return 2;
    }
    console::console rt(*opened.platform);
    calculator::run_calculator(rt);
}
