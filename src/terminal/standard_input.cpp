// Standard input for the plain-text mode, read as it arrives.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/standard_platform.hpp"

console::input_read console::read_standard_input(char* into, std::size_t room) {
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, into, room);
        if (got >= 0) return {static_cast<std::size_t>(got), nullptr};
        if (errno == EINTR) continue;
        // A descriptor left non-blocking by whoever passed it on: wait for it.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd wait_for{STDIN_FILENO, POLLIN, 0};
            if (poll(&wait_for, 1, -1) >= 0 || errno == EINTR) continue;
        }
        return {0, std::strerror(errno)};
    }
}
