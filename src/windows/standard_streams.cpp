// Standard input and output in the plain-text mode on Windows, where the C
// runtime reads and writes text: its input would end at the first Ctrl+Z
// byte, and a write into a pipe whose reader has gone fails with an error
// number that names no cause.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include "console/standard_platform.hpp"

void console::read_standard_input_as_bytes() {
    // The program itself takes a carriage return before a line feed as part
    // of the line end.
    _setmode(_fileno(stdin), _O_BINARY);
}

// The runtime's read gives what a pipe or the console has, without waiting
// to fill the buffer.
console::input_read console::read_standard_input(char* into, std::size_t room) {
    const unsigned int asked = room > INT_MAX ? INT_MAX : static_cast<unsigned int>(room);
    for (;;) {
        const int got = _read(0, into, asked);
        if (got >= 0) return {static_cast<std::size_t>(got), nullptr};
        if (errno == EINTR) continue;
        return {0, std::strerror(errno)};
    }
}

int console::standard_output_error(int error) {
    // The runtime gives EINVAL for the system's errors it has no number for;
    // the system's own error of the failed write tells what happened.
    if (error != EINVAL && error != EPIPE) return error;
    switch (_doserrno) {
        case ERROR_NO_DATA:              // the pipe is being closed
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:   // so wine says
            return EPIPE;
        default:
            return error;
    }
}
