#pragma once
// The command line, read the GNU way: options and ratios in any order, "--"
// ends the options, "-h" is "--help". Standard C++ only: every platform's
// program entry reads its arguments with it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.hpp"
#include "batch/run_batch.hpp"

namespace batch {

inline constexpr int usage_error_status = 2;
// Whatever the program was doing, after "partialshift: out of memory".
inline constexpr int out_of_memory_status = 1;

enum class program_action : std::uint8_t {
    run,          // the screen, or the plain-text mode (see below)
    help,
    version,
    usage_error,
};

struct command_line {
    program_action action = program_action::run;
    output_options output;
    bool plain_text_asked = false;       // --table or --format: plain text even on a terminal
    std::vector<std::string_view> ratios;
    std::string error;                   // for usage_error: one line, no program name

    // Plain text on standard input and output: ratios given, --table or
    // --format given, or standard input is not a terminal.
    [[nodiscard]] bool plain_text(bool input_is_terminal) const {
        return !ratios.empty() || plain_text_asked || !input_is_terminal;
    }
};

// The arguments after the program name.
command_line read_command_line(std::span<const char* const> arguments);

std::string_view help_text();
std::string version_text();  // "partialshift 0.3.0", then the copyright lines

// Writes a text to the streams' output (standard output unless told); a
// failed write says so on their error stream and gives status 1.
int write_standard_output(std::string_view text, const batch_streams& streams = {});

}  // namespace batch
