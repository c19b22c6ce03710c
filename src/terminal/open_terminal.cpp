#include "terminal/open_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/standard_platform.hpp"
#include "terminal/terminal_platform.hpp"
#include "terminal/terminfo.hpp"

namespace terminal {
namespace {

// Where to turn instead, after every reason the full screen cannot run.
constexpr std::string_view plain_text_hint =
    "; for plain text, give the ratios as arguments or one a line on standard input (see --help)";

std::string without_screen(std::string_view why) {
    std::string reason(why);
    reason += plain_text_hint;
    return reason;
}

// TERM as a message may show it: a name of letters, digits and a few marks,
// never bytes of the environment that the terminal would act on.
std::string shown_name(const char* term) {
    const std::string_view name(term);
    const bool plain = name.size() <= 64 && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                    "0123456789+-._") == std::string_view::npos;
    return plain ? "TERM=" + std::string(name) : std::string("TERM");
}

}  // namespace

console::opened_platform open_terminal() {
    if (isatty(STDIN_FILENO) == 0) return {nullptr, without_screen("standard input is not a terminal")};
    if (isatty(STDOUT_FILENO) == 0) {
        return {nullptr, without_screen("standard output is not a terminal, and the full screen needs one")};
    }
    const char* const term = std::getenv("TERM");
    const terminal_description description = describe_terminal(term);
    if ((term != nullptr && std::string_view(term) == "dumb") || !description.moves_cursor) {
        return {nullptr, without_screen("the terminal (" + shown_name(term) +
                                        ") cannot move its cursor, and the full screen needs that")};
    }
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        return {nullptr, std::string("cannot read the terminal settings: ") + std::strerror(errno)};
    }
    render_style style;
    style.glyphs = display::glyphs_for_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    style.colours = colours_for(std::getenv("COLORTERM"));
    style.erases_in_background = description.erases_in_background;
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
