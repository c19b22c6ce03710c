/*
 * Starts a program on a new pseudo-terminal through two forks: the first child leads the
 * terminal's session, and its own child becomes the program. The leader sends the program's pid
 * once through one pipe, then each change of state through another. On the test's side read_some()
 * moves terminal output into output_ and screen_, and take_status() turns the reports into usage_,
 * stopped_ and ended_. Most waits alternate the two in short slices, because a program blocked on
 * a full terminal would never reach the state waited for. Once ended_ is set it stays, and
 * take_status() reads no further reports.
 */
#include "support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/pseudo_terminal.hpp"

extern char** environ;

namespace test_support {
namespace {

using clock = std::chrono::steady_clock;

// Never negative, since poll() takes a negative timeout as no limit. Less than a millisecond left
// counts as 0, which the callers treat as the deadline passed.
int milliseconds_until(clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        // The "=" is part of the comparison, so a change of TERM leaves TERMINFO alone. Old
        // entries go first in either case, which leaves one entry for a name that is set and none
        // for a bare name.
        std::erase_if(env, [&](const std::string& entry) { return entry.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

// What the session leader reports of each change of the program's state.
struct state_change {
    int wait_status = 0;
    rusage usage{};
};

// A pipe that the program does not inherit (pipe2 is not everywhere; the
// tests start no programs from other threads meanwhile).
bool close_on_exec_pipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    return fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
}

// The pointers lead into the strings' own buffers, so the strings must outlive them and stay
// unchanged. The null at the end is what execvp() and environ need to find the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program as a shell runs a job: in its own process group in the
// foreground of the terminal's session, with this process as the session
// leader that waits for it. Without a parent in the session the program's
// group would be orphaned, and the terminal's stop signals would not stop it.
// Every change of the program's state goes to status_fd as a state_change.
[[noreturn]] void run_as_shell(int slave, std::vector<char*>& argv, std::vector<char*>& envp, int status_fd,
                               int pid_fd) {
    // Makes this process a session leader with the slave as its controlling terminal and its
    // standard streams. Failures leave by _exit(), so the exit handlers and buffers copied from
    // the test process do not run here.
    if (login_tty(slave) != 0) _exit(126);
    // The leader has to outlive a hang-up or a Ctrl-C at the terminal in order to report what
    // became of the program.
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU}) ::signal(s, SIG_IGN);
    int go[2];
    if (pipe(go) != 0) _exit(126);
    const pid_t program = fork();
    if (program < 0) _exit(126);
    if (program == 0) {
        // No byte is ever written to this pipe: the read below returns when the last write end
        // closes. The child's own copy must go first, or it would wait for itself.
        close(go[1]);
        char ready = 0;
        [[maybe_unused]] auto r = read(go[0], &ready, 1);  // until it is the foreground job
        // The program starts as it would from a shell.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals and the signal mask survive an exec, so without this the program would
        // inherit the leader's deafness.
        for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) ::signal(s, SIG_DFL);
        environ = envp.data();  // execvp looks the name up on this PATH
        execvp(argv[0], argv.data());
        // Reached only when execvp() fails. The pid is sent in any case, so a missing program
        // shows as exit status 127, not as an exception from the constructor.
        _exit(127);
    }
    // The group must exist before it can be given the foreground, and both must be done before the
    // pipe closes and lets the program run.
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
    close(go[0]);
    close(go[1]);
    [[maybe_unused]] auto w = write(pid_fd, &program, sizeof program);
    close(pid_fd);
    for (;;) {
        state_change change;
        // The two flags add stops and continues to the reports; without them wait4() would tell
        // only of the end.
        if (wait4(program, &change.wait_status, WUNTRACED | WCONTINUED, &change.usage) != program) {
            if (errno == EINTR) continue;
            _exit(0);
        }
        [[maybe_unused]] auto s = write(status_fd, &change, sizeof change);
        if (WIFEXITED(change.wait_status) || WIFSIGNALED(change.wait_status)) _exit(0);
    }
}

}  // namespace

std::string describe(const exit_report& report) {
    if (report.exited) return "exit status " + std::to_string(report.code);
    return std::string("signal ") + strsignal(report.signal);
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

pty_session::pty_session(const std::string& program, const std::vector<std::string>& arguments,
                         pty_options options)
    : options_answer_(options.answer_queries), screen_(options.rows, options.columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Read before the fork, while the program cannot have changed anything yet.
    tcgetattr(slave, &initial_);

    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_strings = environment_with(options.environment);
    std::vector<char*> argv = pointers_to(argv_strings);
    std::vector<char*> envp = pointers_to(env_strings);

    int status_pipe[2];
    int pid_pipe[2];
    if (!close_on_exec_pipe(status_pipe) || !close_on_exec_pipe(pid_pipe)) throw std::runtime_error("pipe failed");
    shell_ = fork();
    if (shell_ < 0) throw std::runtime_error("fork failed");
    if (shell_ == 0) {
        close(master_);
        close(status_pipe[0]);
        close(pid_pipe[0]);
        run_as_shell(slave, argv, envp, status_pipe[1], pid_pipe[1]);
    }
    // With the slave still open here, the master would not report that the last user of the
    // terminal has gone. Likewise the write ends below: a leader that dies early must give end of
    // file, not a read that blocks forever.
    close(slave);
    close(status_pipe[1]);
    close(pid_pipe[1]);
    status_ = status_pipe[0];
    // Blocks until the leader has forked. A short read means that it failed before that.
    if (read(pid_pipe[0], &pid_, sizeof pid_) != static_cast<ssize_t>(sizeof pid_)) pid_ = -1;
    close(pid_pipe[0]);
    if (pid_ <= 0) throw std::runtime_error("the program did not start");
}

pty_session::~pty_session() {
    // After a reported end the leader has already reaped the pid, and the number may belong to
    // another process.
    if (!ended_ && pid_ > 0) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(shell_, &status, 0);  // the shell ends once the program has
    close(status_);
    if (master_ >= 0) close(master_);
}

void pty_session::send(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        // A write may take only part of the bytes, so the loop goes on with the rest. An
        // interrupted one is repeated; any other failure drops what is left.
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void pty_session::signal(int signal_number) { kill(pid_, signal_number); }

void pty_session::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    screen_.resize(rows, columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void pty_session::hang_up() {
    if (master_ >= 0) close(master_);
    // The -1 turns send(), read_some() and settings() into no-ops, while take_status() still works
    // through its own pipe.
    master_ = -1;
}

// A result of 0 can mean a timeout, a closed terminal or a failed read, so callers look at ended_
// to tell whether more can come.
std::size_t pty_session::read_some(std::chrono::milliseconds timeout) {
    if (master_ < 0) return 0;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return 0;
    char bytes[8192];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n <= 0) return 0;  // EIO: nobody has the terminal open any more
    const std::string_view chunk(bytes, static_cast<std::size_t>(n));
    output_.append(chunk);
    screen_.feed(chunk);
    const std::string answers = screen_.take_answers();
    if (options_answer_) send(answers);
    return chunk.size();
}

bool pty_session::wait_for(const std::function<bool(const vterm_screen&)>& done, std::chrono::milliseconds deadline) {
    const auto end = clock::now() + deadline;
    for (;;) {
        if (done(screen_)) return true;
        const int left = milliseconds_until(end);
        if (left == 0) return false;
        // ended_ stems from an earlier round, so output left from before the end is read until
        // none comes, and only then is the screen judged for the last time.
        if (!read_some(std::chrono::milliseconds(std::min(left, 50))) && ended_) return done(screen_);
        take_status(0);
    }
}

bool pty_session::wait_for_text(std::string_view text, std::chrono::milliseconds deadline) {
    return wait_for([text](const vterm_screen& s) { return s.contains(text); }, deadline);
}

void pty_session::settle(std::chrono::milliseconds quiet) {
    // Each chunk that arrives starts the quiet time anew.
    while (read_some(quiet)) {
    }
}

bool pty_session::take_status(int timeout_ms) {
    if (ended_) return true;
    pollfd p{status_, POLLIN, 0};
    while (poll(&p, 1, timeout_ms) > 0) {
        state_change change;
        // A short read is the end of file after the leader has gone; ended_ then stays empty.
        if (read(status_, &change, sizeof change) != static_cast<ssize_t>(sizeof change)) return false;
        const int status = change.wait_status;
        usage_ = change.usage;
        if (WIFEXITED(status)) {
            ended_ = exited_with(WEXITSTATUS(status));
            return true;
        }
        if (WIFSIGNALED(status)) {
            ended_ = killed_by(WTERMSIG(status));
            return true;
        }
        // A continue report clears the flag, so it holds the latest state: a stop and a continue
        // taken in one call leave it false.
        stopped_ = WIFSTOPPED(status);
        timeout_ms = 0;
    }
    return false;
}

std::optional<exit_report> pty_session::wait_exit(std::chrono::milliseconds deadline) {
    const auto end = clock::now() + deadline;
    while (!take_status(0)) {
        const int left = milliseconds_until(end);
        if (left == 0) return std::nullopt;
        // Nothing to read: wait on the status instead, so as not to spin.
        if (!read_some(std::chrono::milliseconds(std::min(left, 20)))) take_status(std::min(left, 20));
    }
    // Collects what the program wrote just before it ended and the terminal still holds.
    settle(std::chrono::milliseconds(0));
    return ended_;
}

std::optional<exit_report> pty_session::wait_exit_without_reading(std::chrono::milliseconds deadline) {
    const auto end = clock::now() + deadline;
    // With the deadline passed the timeout is 0, which still gives the status one last look.
    while (!take_status(std::min(milliseconds_until(end), 20))) {
        if (milliseconds_until(end) == 0) return std::nullopt;
    }
    return ended_;
}

bool pty_session::wait_stopped(std::chrono::milliseconds deadline) {
    const auto end = clock::now() + deadline;
    for (;;) {
        if (take_status(0)) return false;
        if (stopped_) return true;
        const int left = milliseconds_until(end);
        if (left == 0) return false;
        if (!read_some(std::chrono::milliseconds(std::min(left, 20)))) take_status(std::min(left, 20));
        // Tested before the next round, where a report of a continue could clear the flag again.
        if (stopped_) return true;
    }
}

termios pty_session::settings() const {
    termios t{};
    if (master_ >= 0) tcgetattr(master_, &t);
    return t;
}

}  // namespace test_support
