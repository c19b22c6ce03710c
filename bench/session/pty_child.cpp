/*
 * Runs a program on a new pseudo-terminal and talks to it through the master descriptor. The
 * constructor forks and the child becomes the program, while the parent writes input with send and
 * collects output with read_some. wait_exit alternates between asking whether the program has
 * ended and draining its output. Once it has reaped the child it sets ended_, which keeps the
 * destructor from signalling or waiting for that pid again.
 */
#include "session/pty_child.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace bench {

pty_child::pty_child(const std::vector<std::string>& argv, int rows, int columns,
                     const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the argument list by this null.
    args.push_back(nullptr);

    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        for (const auto& entry : environment) {
            const auto equals = entry.find('=');
            if (equals == std::string::npos) {
                unsetenv(entry.c_str());
            } else {
                // The split is at the first '=', so "A=b=c" sets A to "b=c".
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
            }
        }
        execvp(args[0], args.data());
        // Reached when execvp fails; unlike exit, _exit does not flush the stdio buffers copied
        // from the parent or run its exit handlers.
        _exit(127);
    }
}

pty_child::~pty_child() {
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void pty_child::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // write may take part of the bytes, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string pty_child::read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return {};
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::optional<child_end> pty_child::wait_exit(int timeout_ms, std::string& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        child_end end;
        const pid_t done = wait4(pid_, &end.wait_status, WNOHANG, &end.usage);
        if (done == pid_) {
            ended_ = true;
            output += read_some(0);
            return end;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Draining while waiting matters: a program blocked on a full terminal buffer would never
        // reach its end.
        const std::string more = read_some(20);
        output += more;
    }
}

}  // namespace bench
