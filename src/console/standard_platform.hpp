#pragma once
// The platform on the program's standard input and output. The platform
// library the program is linked with provides it (the terminal on POSIX, the
// console on Windows), so the build is the one place that chooses.
#include <cstddef>

#include "console/platform.hpp"

namespace console {

// Takes over standard input and output when both are the platform's
// (terminal or console); when they are not, nothing is touched and reason
// tells why.
opened_platform open_standard_platform();

// Whether standard input is a terminal or console: without ratios the program
// is then the interactive calculator, and otherwise reads entries line by line.
bool standard_input_is_interactive();

// What one read of standard input gave.
struct input_read {
    std::size_t count = 0;        // the bytes read; none and no error at the input's end
    const char* error = nullptr;  // why reading failed
};

// Reads what standard input has, up to `room` bytes, and waits only while it
// has nothing: the plain-text mode answers each line as it arrives.
input_read read_standard_input(char* into, std::size_t room);

// Makes standard input, when it is neither terminal nor console, give every
// byte as it is, so that entries from a pipe or file are read alike on every
// platform: a C runtime that reads text takes a Ctrl+Z byte for the end.
void read_standard_input_as_bytes();

// The error number to report for a failed write on standard output, given
// the C runtime's errno: an output closed at its far end is EPIPE everywhere.
int standard_output_error(int error);

}  // namespace console
