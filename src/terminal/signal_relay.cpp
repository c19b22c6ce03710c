#include "terminal/signal_relay.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace terminal {
namespace {

constexpr std::array relayed = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array fatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t restore_capacity = 120;

// What the handlers need, and nothing else: the one piece of process-wide
// state the terminal keeps. The restore bytes are double-buffered so that a
// handler never sees a half-written copy.
struct handler_state {
    int pipe_read = -1;
    int pipe_write = -1;
    int terminal_fd = -1;
    termios saved{};
    std::array<std::array<char, restore_capacity>, 2> bytes{};
    std::array<std::size_t, 2> sizes{};
    std::atomic<int> current{0};
    std::atomic<bool> armed{false};
    std::array<struct sigaction, relayed.size()> old_relayed{};
    std::array<struct sigaction, fatal.size()> old_fatal{};
    std::array<bool, relayed.size()> installed{};
};

handler_state state;

void on_relayed(int signal_number) {
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(signal_number);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] auto written = write(state.pipe_write, &byte, 1);
    errno = saved_errno;
}

void on_fatal(int signal_number) {
    if (state.armed.load()) {
        const int i = state.current.load();
        [[maybe_unused]] auto written = write(state.terminal_fd, state.bytes[static_cast<std::size_t>(i)].data(),
                                              state.sizes[static_cast<std::size_t>(i)]);
        tcsetattr(state.terminal_fd, TCSANOW, &state.saved);
    }
    // The handler was installed with SA_RESETHAND: the default action follows
    // once this handler returns.
    raise(signal_number);
}

struct sigaction handler(void (*function)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = function;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return action;
}

}  // namespace

signal_relay::signal_relay(int terminal_fd, const termios& saved) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        state.pipe_read = fds[0];
        state.pipe_write = fds[1];
    }
    state.terminal_fd = terminal_fd;
    state.saved = saved;
    for (std::size_t i = 0; i < relayed.size(); ++i) {
        struct sigaction old {};
        sigaction(relayed[i], nullptr, &old);
        // A signal ignored by whoever started the program stays ignored.
        const bool ignored = old.sa_handler == SIG_IGN && relayed[i] != SIGCONT && relayed[i] != SIGWINCH;
        if (ignored) continue;
        const struct sigaction action = handler(on_relayed, SA_RESTART);
        sigaction(relayed[i], &action, &state.old_relayed[i]);
        state.installed[i] = true;
    }
    for (std::size_t i = 0; i < fatal.size(); ++i) {
        const struct sigaction action = handler(on_fatal, SA_RESETHAND);
        sigaction(fatal[i], &action, &state.old_fatal[i]);
    }
    arm();
}

signal_relay::~signal_relay() {
    disarm();
    for (std::size_t i = 0; i < relayed.size(); ++i) {
        if (state.installed[i]) sigaction(relayed[i], &state.old_relayed[i], nullptr);
        state.installed[i] = false;
    }
    for (std::size_t i = 0; i < fatal.size(); ++i) sigaction(fatal[i], &state.old_fatal[i], nullptr);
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
            switch (const int s = numbers[i]) {
                case SIGTSTP: pending.stop = true; break;
                case SIGCONT: pending.resume = true; break;
                case SIGWINCH: pending.resize = true; break;
                default:
                    if (pending.end == 0) pending.end = s;
                    break;
            }
        }
    }
    return pending;
}

void signal_relay::set_restore_bytes(std::string_view bytes) {
    const int next = 1 - state.current.load();
    auto& slot = state.bytes[static_cast<std::size_t>(next)];
    // A fatal signal can cut a control sequence in the middle of a write:
    // CAN ends it before the restore begins.
    slot[0] = '\x18';
    const std::size_t size = std::min(bytes.size(), restore_capacity - 1);
    std::memcpy(slot.data() + 1, bytes.data(), size);
    state.sizes[static_cast<std::size_t>(next)] = size + 1;
    state.current.store(next);
}

void signal_relay::disarm() { state.armed.store(false); }
void signal_relay::arm() { state.armed.store(true); }

void signal_relay::die_by(int signal_number) {
    signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // only if the signal did not end the process
}

void signal_relay::stop_self() {
    struct sigaction old {};
    const struct sigaction default_action = handler(SIG_DFL, 0);
    sigaction(SIGTSTP, &default_action, &old);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &old, nullptr);
}

}  // namespace terminal
