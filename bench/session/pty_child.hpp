#pragma once
// A program started on a pseudo-terminal of a given size, as the session
// benchmark drives it: bytes in, bytes out with the time each read arrived, and
// the end with its resource usage.
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct child_end {
    int wait_status = 0;  // as from wait4
    rusage usage{};       // of the program (and anything it waited for)
};

class pty_child {
public:
    // argv[0] is looked up on PATH; `environment` holds NAME=VALUE entries set
    // on top of this process's environment, "NAME" alone removes NAME.
    pty_child(const std::vector<std::string>& argv, int rows, int columns,
              const std::vector<std::string>& environment);
    ~pty_child();
    pty_child(const pty_child&) = delete;
    pty_child& operator=(const pty_child&) = delete;

    pid_t pid() const { return pid_; }

    void send(std::string_view bytes);
    // What the program wrote within timeout_ms; empty when nothing came or the
    // terminal is closed.
    std::string read_some(int timeout_ms);
    // Waits up to timeout_ms for the end, reading (and keeping) output meanwhile.
    std::optional<child_end> wait_exit(int timeout_ms, std::string& output);

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace bench
