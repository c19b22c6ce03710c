#pragma once
// The plain-text mode: entries from the command line or one a line from a
// stream, each worked and written as text to standard output, with one line on
// standard error for each entry that gives no result. Standard C++ only: every
// platform's program entry runs it the same way.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_output.hpp"
#include "console/program_name.hpp"

namespace batch {

// Exit statuses of the plain-text mode.
inline constexpr int all_worked = 0;
inline constexpr int some_not_worked = 1;  // also: reading or writing failed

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

// Works one entry per line of `in` until its end: a line ends at a line feed,
// and a carriage return before it belongs to the line end. `interactive`
// writes each result as soon as its line has been read (a person typing),
// instead of in large blocks.
int run_lines(std::FILE* in, bool interactive, const output_options& options, const batch_streams& streams = {});

}  // namespace batch
