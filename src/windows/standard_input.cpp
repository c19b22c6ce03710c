// Standard input for the plain-text mode, read as it arrives: the C run
// time's read gives what a pipe or the console has, without waiting to fill
// the buffer.
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "console/standard_platform.hpp"

console::input_read console::read_standard_input(char* into, std::size_t room) {
    const unsigned int asked = room > INT_MAX ? INT_MAX : static_cast<unsigned int>(room);
    for (;;) {
        const int got = _read(0, into, asked);
        if (got >= 0) return {static_cast<std::size_t>(got), nullptr};
        if (errno == EINTR) continue;
        return {0, std::strerror(errno)};
    }
}
