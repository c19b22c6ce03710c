#pragma once
// The plain-text mode: entries from the command line or one a line from a
// stream, each worked and written as text to standard output, with one line on
// standard error for each entry that gives no result or is read only in part.
// Standard C++ only: every platform's program entry runs it the same way.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_output.hpp"
#include "console/program_name.hpp"
#include "console/standard_platform.hpp"

namespace batch {

// Exit statuses of the plain-text mode.
inline constexpr int all_worked = 0;
// Also: an entry read only in part (its result is not what was typed),
// reading or writing failed, or memory ran out.
inline constexpr int some_not_worked = 1;

struct batch_streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::string_view program = console::program_name;  // names the program on err
    // The error number reported for a failed write on out, from the C
    // runtime's errno: the platform's reading of it, or errno as it is.
    int (*write_error)(int) = nullptr;
};

// The error number reported for a failed write on the streams' out.
inline int write_error_of(const batch_streams& streams, int error) {
    return streams.write_error != nullptr ? streams.write_error(error) : error;
}

// Works the entries in order and returns the exit status.
int run_entries(std::span<const std::string_view> entries, const output_options& options,
                const batch_streams& streams = {});

// Reads some of the input into `into`, waiting only while none has arrived.
using input_reader = std::function<console::input_read(char* into, std::size_t room)>;

// Works one entry per line of the input until its end (see input_lines.hpp
// for what a line is; blank lines are skipped). Every line that has arrived
// is answered, and the answers written out, before the next wait for input,
// so that a program on the other end of a pipe gets each answer in turn.
int run_lines(const input_reader& read, const output_options& options, const batch_streams& streams = {});

}  // namespace batch
