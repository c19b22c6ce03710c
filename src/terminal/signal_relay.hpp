#pragma once
// Signals while the terminal is raw. Signals that the program answers in its
// own time (end, stop, continue, resize) are relayed through a pipe that the
// key wait polls; fatal signals give the terminal back at once, from the
// handler, with bytes and settings prepared beforehand.
#include <termios.h>

#include <string_view>

namespace terminal {

// The relayed signals that arrived since the last take().
struct pending_signals {
    int end = 0;          // SIGTERM, SIGHUP, SIGINT or SIGQUIT: the first that came
    bool stop = false;    // SIGTSTP
    bool resume = false;  // SIGCONT
    bool resize = false;  // SIGWINCH
    bool any() const { return end != 0 || stop || resume || resize; }
};

// One per process: it owns the handlers and the state they use.
class signal_relay {
public:
    // Installs the handlers. Fatal signals will write the restore bytes to
    // terminal_fd and set saved on it before taking their default action.
    signal_relay(int terminal_fd, const termios& saved);
    ~signal_relay();
    signal_relay(const signal_relay&) = delete;
    signal_relay& operator=(const signal_relay&) = delete;

    // Readable while relayed signals wait to be taken.
    int wake_fd() const;
    pending_signals take();

    // The bytes that give the terminal back (at most 119); kept for the
    // fatal signal handlers.
    void set_restore_bytes(std::string_view bytes);

    // From now on fatal signals leave the terminal alone (it is given back).
    void disarm();
    void arm();

    // Ends the process as the signal's default action does.
    [[noreturn]] static void die_by(int signal_number);

    // Stops the process as SIGTSTP's default action does; returns once continued.
    static void stop_self();
};

}  // namespace terminal
