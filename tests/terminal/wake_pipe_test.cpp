// The signal pipe, made by pipe2 or by pipe and fcntl, whichever the system
// has: a handler that writes to a full pipe must not wait (it would never
// return), and no program started from this one may inherit it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "terminal/signal_relay.hpp"

namespace {

TEST(wake_pipe, both_ends_close_on_exec_and_never_block) {
    const std::optional<terminal::wake_pipe> pipe = terminal::make_wake_pipe();
    ASSERT_TRUE(pipe.has_value()) << std::strerror(errno);
    for (const int fd : {pipe->read_end, pipe->write_end}) {
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd << " is inherited";
        EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "descriptor " << fd << " blocks";
    }
    // Empty, a read returns at once; full, so does a write.
    char byte = 0;
    EXPECT_EQ(read(pipe->read_end, &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
    ssize_t written = 0;
    while ((written = write(pipe->write_end, &byte, 1)) == 1) {
    }
    EXPECT_EQ(written, -1);
    EXPECT_EQ(errno, EAGAIN);
    close(pipe->read_end);
    close(pipe->write_end);
}

}  // namespace
