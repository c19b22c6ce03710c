#pragma once
// Runs a program on a pseudo-terminal for tests and benchmarks, as a person at
// a terminal would: keys in, screen out, the terminal's settings readable
// afterwards, and the program's resource usage once it has ended.
//
//   test_support::pty_session s(PROGRAM, {}, {.rows = 25, .columns = 80});
//   s.wait_for_text("Calculate:");          // reads output into s.screen()
//   s.send("2.7\r");
//   s.wait_for([](const vterm_screen& v) { return v.cursor().row == 5; });
//   auto end = s.wait_exit();               // exit status or signal
//   termios now = s.settings();             // compare with s.initial_settings()
//
// The program (looked up on PATH when the name has no '/') runs as a shell
// would run it: as the foreground job of the terminal's session, under a small
// session leader, so that job control (SIGTSTP, SIGCONT) works as at a real
// shell. The screen answers the program's queries (such as CSI 6n) through the
// pty unless answer_queries is off. Every wait has a deadline and returns false
// (or nullopt) when it passes, so a hung program fails the test instead of
// hanging it. The destructor kills and reaps a program still running.
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/vterm_screen.hpp"

namespace test_support {

struct pty_options {
    int rows = 25;
    int columns = 80;
    // NAME=VALUE entries set for the program on top of the test's environment;
    // "NAME" alone removes NAME.
    std::vector<std::string> environment{};
    bool answer_queries = true;
};

// How the program ended.
struct exit_report {
    bool exited = false;  // ended by exit(); code holds the status
    int code = 0;
    int signal = 0;       // ended by this signal when exited is false
    friend bool operator==(const exit_report&, const exit_report&) = default;
};

inline exit_report exited_with(int code) { return {true, code, 0}; }
inline exit_report killed_by(int signal) { return {false, 0, signal}; }
std::string describe(const exit_report& report);

using namespace std::chrono_literals;

class pty_session {
public:
    pty_session(const std::string& program, const std::vector<std::string>& arguments, pty_options options = {});
    ~pty_session();
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    pid_t pid() const { return pid_; }

    // Types bytes at the terminal.
    void send(std::string_view bytes);
    // Sends a signal to the program.
    void signal(int signal_number);
    // Changes the terminal size (the program gets SIGWINCH) and the screen's.
    void resize(int rows, int columns);
    // Closes the terminal, as when its window is closed.
    void hang_up();

    // Reads output into the screen until done(screen) holds or the deadline passes.
    bool wait_for(const std::function<bool(const vterm_screen&)>& done, std::chrono::milliseconds deadline = 5s);
    bool wait_for_text(std::string_view text, std::chrono::milliseconds deadline = 5s);
    // Reads output until the program has written nothing for quiet.
    void settle(std::chrono::milliseconds quiet = 100ms);
    // Reads what the program writes within timeout into the screen and
    // output(): the number of bytes, 0 when nothing came.
    std::size_t read_some(std::chrono::milliseconds timeout);

    // Waits for the end of the program, reading its output meanwhile.
    std::optional<exit_report> wait_exit(std::chrono::milliseconds deadline = 5s);
    // Waits for the end of the program as a terminal that reads nothing does:
    // its output stays where it is until a later read.
    std::optional<exit_report> wait_exit_without_reading(std::chrono::milliseconds deadline = 5s);
    // Waits until the program is stopped (by SIGTSTP or SIGSTOP).
    bool wait_stopped(std::chrono::milliseconds deadline = 5s);
    // Once it has ended: the resource usage of the program and of what it
    // waited for (as wait4 reports it).
    const rusage& usage() const { return usage_; }

    const vterm_screen& screen() const { return screen_; }
    vterm_screen& screen() { return screen_; }
    // Everything the program wrote so far.
    const std::string& output() const { return output_; }

    // The terminal's settings now, and as they were when the program started.
    termios settings() const;
    const termios& initial_settings() const { return initial_; }
    // The terminal's controlling side, for what the helpers above do not
    // cover (such as setting the terminal's settings as a shell would).
    int master_fd() const { return master_; }

private:
    // Takes the program's state changes, waiting up to timeout_ms for the
    // first; true once it has ended.
    bool take_status(int timeout_ms);

    int master_ = -1;
    pid_t pid_ = -1;    // the program
    pid_t shell_ = -1;  // the session leader that runs it as a job
    int status_ = -1;   // the shell's reports of the program's wait status
    bool stopped_ = false;
    bool options_answer_ = true;
    termios initial_{};
    vterm_screen screen_;
    std::string output_;
    std::optional<exit_report> ended_;
    rusage usage_{};
};

// True when two terminal settings agree in every flag and control character.
bool same_settings(const termios& a, const termios& b);

}  // namespace test_support
