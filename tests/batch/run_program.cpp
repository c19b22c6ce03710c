/*
 * Starts a program under test by fork and execv and collects its two outputs and its exit status.
 * A one-shot run passes everything through temporary files and reads them once the child has
 * ended. A coprocess keeps three pipes open instead: lines are taken through a pending buffer for
 * each stream, and finishing hands over what is left there, followed by the rest of the pipes.
 * Both ways share the exec step and the decoding of the wait status.
 */
#include "batch/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {

// Files rather than pipes: no deadlock whatever the sizes.
struct temporary_file {
    // mkstemp replaces the X's in the array and creates the file, so the name must be writable.
    // Only the path is kept, and the child later opens it without O_CREAT, relying on the file
    // being there.
    temporary_file() {
        char name[] = "/tmp/partialshift-run-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~temporary_file() { std::remove(path.c_str()); }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    [[nodiscard]] std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// The argument pointers stay valid because the caller's strings outlive the call, and execv needs
// the closing null. If execv returns, it failed: _exit ends the child with 127 without flushing
// stdio buffers or running exit handlers copied from the test process.
[[noreturn]] void exec(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

int exit_status(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace

program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const std::string& output_path, std::size_t address_space) {
    temporary_file in, out, err;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the input is on disk before the child opens it.
    std::ofstream(in.path, std::ios::binary) << input;
    const std::string& out_path = output_path.empty() ? out.path : output_path;

    const pid_t child = fork();
    if (child == 0) {
        const int fd_in = open(in.path.c_str(), O_RDONLY);
        const int fd_out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
        const int fd_err = open(err.path.c_str(), O_WRONLY | O_TRUNC);
        if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(127);
        dup2(fd_in, 0);
        dup2(fd_out, 1);
        dup2(fd_err, 2);
        if (address_space != 0) {
            // Set in the child only, so the test process keeps its own limit; execv carries it
            // over to the program.
            const rlimit limit{address_space, address_space};
            setrlimit(RLIMIT_AS, &limit);
        }
        exec(program, arguments);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    program_run run;
    run.out = output_path.empty() ? out.contents() : "";
    run.err = err.contents();
    run.status = exit_status(wait_status);
    return run;
}

coprocess::coprocess(const std::string& program, const std::vector<std::string>& arguments) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
    child_ = fork();
    if (child_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must also drop its copy of in[1]: while it held a write end of its own input,
        // it would never see the end of that input.
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        exec(program, arguments);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    signal(SIGPIPE, SIG_IGN);  // a program that ends early makes write() fail, not the test
}

// After finish() child_ is -1 and only descriptors remain to close. Otherwise the kill comes
// first, since waiting for a program that still expects input could last forever.
coprocess::~coprocess() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (const int fd : {in_, out_, err_})
        if (fd >= 0) close(fd);
}

// A pipe may take only part of the bytes, so the loop goes on with the rest; on an error the
// remainder is dropped without a report.
void coprocess::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Looks in pending before the clock, so a line already read is returned even with zero patience.
// One read may bring several lines or half of one; the surplus stays in pending for the next call.
// At the end of the stream an unfinished line stays there too, for finish() to return.
std::optional<std::string> coprocess::line_from(int fd, std::string& pending, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> coprocess::out_line(std::chrono::milliseconds patience) {
    return line_from(out_, out_pending_, patience);
}

std::optional<std::string> coprocess::err_line(std::chrono::milliseconds patience) {
    return line_from(err_, err_pending_, patience);
}

void coprocess::close_input() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

coprocess::ending coprocess::finish() {
    close_input();
    ending e;
    e.out = std::move(out_pending_);
    e.err = std::move(err_pending_);
    // Both streams are drained together: reading one to its end first could leave the program
    // blocked on the other's full pipe.
    pollfd both[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* into[2] = {&e.out, &e.err};
    int open_ends = 2;
    while (open_ends > 0 && poll(both, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (both[i].fd < 0 || both[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = read(both[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll skips negative descriptors, so an ended stream no longer wakes the loop.
                // out_ and err_ keep their values for the destructor to close.
                both[i].fd = -1;
                --open_ends;
            }
        }
    }
    int wait_status = 0;
    rusage usage{};
    wait4(child_, &wait_status, 0, &usage);
    // The child has been reaped and its number may be reused, so the destructor must not signal
    // it.
    child_ = -1;
    e.status = exit_status(wait_status);
    e.peak_kilobytes = usage.ru_maxrss;
    return e;
}

}  // namespace test_support
