#include "terminal/signal_relay.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace terminal {
namespace {

constexpr std::array relayed = {SIGTSTP, SIGCONT, SIGWINCH};

// The signals whose default action ends the process (SIGKILL aside, which
// cannot be caught), besides the real-time ones.
constexpr std::array posix_ending = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                     SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                     SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
// Each system's own (signal(7) on Linux; sigaction(2) on macOS and the BSDs).
#if defined(__linux__)
constexpr std::array system_ending = {SIGSTKFLT, SIGIO, SIGPWR};
#elif defined(SIGEMT)
constexpr std::array system_ending = {SIGEMT};
#else
constexpr std::array<int, 0> system_ending{};
#endif

bool real_time(int signal_number) {
#ifdef SIGRTMIN  // macOS has no real-time signals
    return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
#else
    return false;
#endif
}

bool ends_by_default(int signal_number) {
    const auto listed = [&](const auto& list) {
        return std::find(list.begin(), list.end(), signal_number) != list.end();
    };
    return listed(posix_ending) || listed(system_ending) || real_time(signal_number);
}

constexpr std::size_t restore_capacity = 120;
// Enough for the handler and the few calls it makes, sanitizers included.
constexpr std::size_t handler_stack_size = 64 * 1024;

// What the handlers need, and nothing else: the one piece of process-wide
// state the terminal keeps. The restore bytes are double-buffered so that a
// handler never sees a half-written copy.
struct handler_state {
    int pipe_read = -1;
    int pipe_write = -1;
    int input_fd = -1;
    int output_fd = -1;
    termios saved{};
    std::array<std::array<char, restore_capacity>, 2> bytes{};
    std::array<std::size_t, 2> sizes{};
    std::atomic<int> current{0};
    std::atomic<bool> armed{false};
    std::array<struct sigaction, NSIG> old_actions{};
    std::array<bool, NSIG> installed{};
    // A stack overflow leaves no room on the normal stack for the handler.
    alignas(std::max_align_t) std::array<std::byte, handler_stack_size> stack{};
    stack_t old_stack{};
    bool stack_installed = false;
};

handler_state state;

void on_relayed(int signal_number) {
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(signal_number);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] auto written = write(state.pipe_write, &byte, 1);
    errno = saved_errno;
}

// Writes what the descriptor takes without waiting; true when all of it went.
bool write_without_waiting(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

// The terminal given back from a handler: only calls that are safe there, no
// allocation, no lock, and nothing that can wait for the terminal.
void give_back_now() {
    tcsetattr(state.input_fd, TCSANOW, &state.saved);
    const auto i = static_cast<std::size_t>(state.current.load());
    const int flags = fcntl(state.output_fd, F_GETFL);
    const bool made_non_blocking = flags >= 0 && (flags & O_NONBLOCK) == 0 &&
                                   fcntl(state.output_fd, F_SETFL, flags | O_NONBLOCK) == 0;
    if (!write_without_waiting(state.output_fd, state.bytes[i].data(), state.sizes[i])) {
        // The terminal reads nothing: frames it has not taken yet would keep
        // the restore out, so they go.
        tcflush(state.output_fd, TCOFLUSH);
        write_without_waiting(state.output_fd, state.bytes[i].data(), state.sizes[i]);
    }
    // The flag belongs to the open terminal, shared with the shell.
    if (made_non_blocking) fcntl(state.output_fd, F_SETFL, flags);
}

// Ends the process as the signal's default action does.
[[noreturn]] void die_by(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // only if the signal did not end the process
}

void on_ending(int signal_number) {
    if (state.armed.load()) give_back_now();
    die_by(signal_number);
}

struct sigaction handler(void (*function)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = function;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return action;
}

bool ignored_at_start(int signal_number) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    return old.sa_handler == SIG_IGN;
}

void install(int signal_number, const struct sigaction& action) {
    const auto i = static_cast<std::size_t>(signal_number);
    state.installed[i] = sigaction(signal_number, &action, &state.old_actions[i]) == 0;
}

#if PARTIALSHIFT_HAVE_PIPE2
bool close_on_exec_non_blocking_pipe(int fds[2]) { return pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0; }
#else
bool close_on_exec_and_non_blocking(int fd) {
    const int fd_flags = fcntl(fd, F_GETFD);
    const int status_flags = fcntl(fd, F_GETFL);
    return fd_flags >= 0 && status_flags >= 0 && fcntl(fd, F_SETFD, fd_flags | FD_CLOEXEC) == 0 &&
           fcntl(fd, F_SETFL, status_flags | O_NONBLOCK) == 0;
}

// Where pipe2 is missing (macOS): the same in three steps. The program starts
// no other program meanwhile, so no descriptor leaks in between.
bool close_on_exec_non_blocking_pipe(int fds[2]) {
    if (pipe(fds) != 0) return false;
    if (close_on_exec_and_non_blocking(fds[0]) && close_on_exec_and_non_blocking(fds[1])) return true;
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    errno = error;
    return false;
}
#endif

}  // namespace

std::optional<wake_pipe> make_wake_pipe() {
    int fds[2];
    if (!close_on_exec_non_blocking_pipe(fds)) return std::nullopt;
    return wake_pipe{fds[0], fds[1]};
}

signal_relay::signal_relay(wake_pipe pipe, int input_fd, int output_fd, const termios& saved) {
    state.pipe_read = pipe.read_end;
    state.pipe_write = pipe.write_end;
    state.input_fd = input_fd;
    state.output_fd = output_fd;
    state.saved = saved;

    stack_t stack{};
    stack.ss_sp = state.stack.data();
    stack.ss_size = state.stack.size();
    state.stack_installed = sigaltstack(&stack, &state.old_stack) == 0;

    for (const int s : relayed) {
        // A stop ignored by whoever started the program stays ignored.
        if (s == SIGTSTP && ignored_at_start(s)) continue;
        install(s, handler(on_relayed, SA_RESTART));
    }
    struct sigaction ending = handler(on_ending, SA_ONSTACK | static_cast<int>(SA_RESETHAND));
    // One give-back at a time: a second ending signal waits, and the first wins.
    sigfillset(&ending.sa_mask);
    for (int s = 1; s < NSIG; ++s) {
        // So does an ending signal ignored at start (nohup's SIGHUP).
        if (ends_by_default(s) && !ignored_at_start(s)) install(s, ending);
    }
    arm();
}

signal_relay::~signal_relay() {
    disarm();
    for (int s = 1; s < NSIG; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (state.installed[i]) sigaction(s, &state.old_actions[i], nullptr);
        state.installed[i] = false;
    }
    if (state.stack_installed) sigaltstack(&state.old_stack, nullptr);
    state.stack_installed = false;
    if (state.pipe_read >= 0) close(state.pipe_read);
    if (state.pipe_write >= 0) close(state.pipe_write);
    state.pipe_read = state.pipe_write = -1;
}

int signal_relay::wake_fd() const { return state.pipe_read; }

pending_signals signal_relay::take() {
    pending_signals pending;
    unsigned char numbers[64];
    ssize_t n = 0;
    while ((n = read(state.pipe_read, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            switch (numbers[i]) {
                case SIGTSTP: pending.stop = true; break;
                case SIGCONT: pending.resume = true; break;
                case SIGWINCH: pending.resize = true; break;
                default: break;
            }
        }
    }
    return pending;
}

void signal_relay::set_restore_bytes(std::string_view bytes) {
    const int next = 1 - state.current.load();
    auto& slot = state.bytes[static_cast<std::size_t>(next)];
    // An ending signal can cut a control sequence in the middle of a write:
    // CAN ends it before the restore begins.
    slot[0] = '\x18';
    const std::size_t size = std::min(bytes.size(), restore_capacity - 1);
    std::memcpy(slot.data() + 1, bytes.data(), size);
    state.sizes[static_cast<std::size_t>(next)] = size + 1;
    state.current.store(next);
}

void signal_relay::disarm() { state.armed.store(false); }
void signal_relay::arm() { state.armed.store(true); }

void signal_relay::stop_self() {
    struct sigaction old {};
    const struct sigaction default_action = handler(SIG_DFL, 0);
    sigaction(SIGTSTP, &default_action, &old);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &old, nullptr);
}

}  // namespace terminal
