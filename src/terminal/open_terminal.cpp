#include "terminal/open_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/standard_platform.hpp"
#include "terminal/terminal_platform.hpp"
#include "terminal/terminfo.hpp"

namespace terminal {

console::opened_platform open_terminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        return {nullptr, "standard input and output must be a terminal"};
    }
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        return {nullptr, std::string("cannot read the terminal settings: ") + std::strerror(errno)};
    }
    render_style style;
    style.glyphs = display::glyphs_for_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    style.colours = colours_for(std::getenv("COLORTERM"));
    style.erases_in_background = erases_in_background(std::getenv("TERM"));
    style.no_colour = no_colour_for(std::getenv("NO_COLOR"));
    // Without the pipe a stop or a resize would go unanswered.
    const std::optional<wake_pipe> pipe = make_wake_pipe();
    if (!pipe) return {nullptr, std::string("cannot make the signal pipe: ") + std::strerror(errno)};
    auto platform = std::make_unique<terminal_platform>(STDIN_FILENO, STDOUT_FILENO, saved, style, *pipe);
    if (!platform->take_over()) {
        return {nullptr, std::string("cannot put the terminal in raw mode: ") + std::strerror(errno)};
    }
    return {std::move(platform), {}};
}

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) != 0; }

}  // namespace terminal

// On POSIX the program's platform is the terminal.
console::opened_platform console::open_standard_platform() { return terminal::open_terminal(); }
bool console::standard_input_is_interactive() { return terminal::standard_input_is_terminal(); }
// POSIX reads and writes bytes and names a closed output EPIPE already.
void console::read_standard_input_as_bytes() {}
int console::standard_output_error(int error) { return error; }
