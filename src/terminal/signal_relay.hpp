#pragma once
// Signals while the terminal is raw. Stop, continue and resize are answered in
// the program's own time: relayed through a pipe that the key wait polls.
// Every signal whose default action ends the process gives the terminal back
// at once, from its handler on a stack of its own, with settings and bytes
// prepared beforehand, and then ends the process as that signal does, whatever
// the program was doing (even blocked writing to a terminal that reads
// nothing).
#include <termios.h>

#include <optional>
#include <string_view>

namespace terminal {

// The relayed signals that arrived since the last take().
struct pending_signals {
    bool stop = false;    // SIGTSTP
    bool resume = false;  // SIGCONT
    bool resize = false;  // SIGWINCH
    bool any() const { return stop || resume || resize; }
};

// Both ends close on exec and never block.
struct wake_pipe {
    int read_end = -1;
    int write_end = -1;
};

// The relay's pipe, or nothing (errno says why): without it signals would be
// lost, so the program cannot run.
std::optional<wake_pipe> make_wake_pipe();

// One per process: it owns the handlers and the state they use.
class signal_relay {
public:
    // Installs the handlers and takes over the pipe. Ending signals will set
    // saved on input_fd and write the restore bytes to output_fd before the
    // signal's default action.
    signal_relay(wake_pipe pipe, int input_fd, int output_fd, const termios& saved);
    ~signal_relay();
    signal_relay(const signal_relay&) = delete;
    signal_relay& operator=(const signal_relay&) = delete;

    // Readable while relayed signals wait to be taken.
    int wake_fd() const;
    pending_signals take();

    // The bytes that give the terminal back (at most 119); kept for the
    // handlers.
    void set_restore_bytes(std::string_view bytes);

    // From now on ending signals leave the terminal alone (it is given back).
    void disarm();
    void arm();

    // Stops the process as SIGTSTP's default action does; returns once continued.
    static void stop_self();
};

}  // namespace terminal
