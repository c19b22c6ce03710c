// Signals on a pseudo-terminal: every signal that ends the program by default
// ends it as that signal, with the terminal given back first (the same
// settings, the cursor visible, autowrap on), at once even while the terminal
// reads nothing. Without what a safe run needs the program says so and leaves
// the terminal alone.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_session.hpp"

namespace {

using test_support::exited_with;
using test_support::killed_by;
using test_support::pty_session;
using namespace std::chrono_literals;

const std::string driver = PLATFORM_DRIVER;

// The driver, possibly through a shell command that prepares its start ("$0"
// is the driver), in a UTF-8 locale.
std::unique_ptr<pty_session> start(const std::string& shell_command = "exec \"$0\"") {
    test_support::pty_options options;
    options.environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"};
    return std::make_unique<pty_session>("/bin/sh", std::vector<std::string>{"-c", shell_command, driver}, options);
}

// Autowrap is on when text that runs past the last column goes on in the next row.
bool wraps(pty_session& s) {
    s.screen().feed("\x1b[23;79HWRAP");
    return s.screen().text(24, 1) == "A" && s.screen().text(24, 2) == "P";
}

void expect_given_back(pty_session& s) {
    EXPECT_TRUE(test_support::same_settings(s.settings(), s.initial_settings()));
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_TRUE(wraps(s)) << "autowrap left off";
}

struct ending_signal {
    const char* name;
    int number;
};

std::ostream& operator<<(std::ostream& os, const ending_signal& s) { return os << s.name; }

// Every signal whose default action ends the process, SIGKILL aside: POSIX's,
// then the system's own.
std::vector<ending_signal> ending_signals() {
    return {{"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},     {"SIGQUIT", SIGQUIT},     {"SIGILL", SIGILL},
            {"SIGTRAP", SIGTRAP},     {"SIGABRT", SIGABRT},   {"SIGBUS", SIGBUS},       {"SIGFPE", SIGFPE},
            {"SIGUSR1", SIGUSR1},     {"SIGSEGV", SIGSEGV},   {"SIGUSR2", SIGUSR2},     {"SIGPIPE", SIGPIPE},
            {"SIGALRM", SIGALRM},     {"SIGTERM", SIGTERM},   {"SIGXCPU", SIGXCPU},     {"SIGXFSZ", SIGXFSZ},
            {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},   {"SIGSYS", SIGSYS},
#if defined(__linux__)
            {"SIGSTKFLT", SIGSTKFLT}, {"SIGIO", SIGIO},       {"SIGPWR", SIGPWR},
#elif defined(SIGEMT)
            {"SIGEMT", SIGEMT},
#endif
#ifdef SIGRTMIN
            {"SIGRTMIN", SIGRTMIN},   {"SIGRTMAX", SIGRTMAX},
#endif
    };
}

class ending : public testing::TestWithParam<ending_signal> {};

TEST_P(ending, gives_the_terminal_back_and_ends_as_that_signal) {
    auto s = start();
    ASSERT_TRUE(s->wait_for_text("START")) << s->output();
    s->signal(GetParam().number);
    const auto end = s->wait_exit();
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_EQ(*end, killed_by(GetParam().number)) << describe(*end);
    expect_given_back(*s);
    EXPECT_TRUE(s->screen().contains("START")) << "the last screen stays";
}

// The slowest end seen while the terminal read nothing, for the report.
std::chrono::duration<double, std::milli> slowest_stalled_end{0};

TEST_P(ending, at_once_while_the_terminal_reads_nothing) {
    auto s = start();
    ASSERT_TRUE(s->wait_for_text("START")) << s->output();
    // Far more full frames than the terminal's buffers hold: the driver blocks
    // writing them, since nothing is read from here on.
    s->send(std::string(120, 'f'));
    std::this_thread::sleep_for(300ms);
    const auto sent = std::chrono::steady_clock::now();
    s->signal(GetParam().number);
    const auto end = s->wait_exit_without_reading(3s);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(end.has_value()) << "still running with the output stalled";
    EXPECT_EQ(*end, killed_by(GetParam().number)) << describe(*end);
    EXPECT_TRUE(test_support::same_settings(s->settings(), s->initial_settings()));
    slowest_stalled_end = std::max(slowest_stalled_end, took);
    std::cout << GetParam().name << " ended " << took.count() << " ms after it was sent (slowest so far "
              << slowest_stalled_end.count() << " ms)\n";
    EXPECT_LT(took, 2s);
    // What the terminal had not taken was dropped for the restore, which it
    // reads once it reads again.
    s->settle();
    EXPECT_TRUE(s->screen().cursor_visible());
    EXPECT_TRUE(wraps(*s)) << "autowrap left off";
}

INSTANTIATE_TEST_SUITE_P(signals, ending, testing::ValuesIn(ending_signals()),
                         [](const testing::TestParamInfo<ending_signal>& p) { return std::string(p.param.name); });

// Whoever started the program ignored them (nohup, a shell's trap): they
// stay ignored, a stop included, and the program goes on as if none came.
TEST(ignored_signal, stays_ignored) {
    auto s = start("trap '' HUP INT TERM USR1 TSTP; exec \"$0\"");
    ASSERT_TRUE(s->wait_for_text("START")) << s->output();
    for (const int number : {SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGTSTP}) s->signal(number);
    s->send("z");
    EXPECT_TRUE(s->wait_for_text("TYPED z")) << s->screen().row_text(3);
    s->send("q");
    const auto end = s->wait_exit();
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_EQ(*end, exited_with(0)) << describe(*end);
    expect_given_back(*s);
}

// A fault of the program's own, from a key of the driver: the terminal is
// given back, on the output too when the input cannot be written.
struct fault_case {
    const char* name;
    const char* shell_command;  // how the driver is started
    const char* key;            // "!" overflows the stack, "s" raises SIGSEGV
};

class fault : public testing::TestWithParam<fault_case> {};

TEST_P(fault, gives_the_terminal_back_and_ends_as_SIGSEGV) {
    auto s = start(GetParam().shell_command);
    ASSERT_TRUE(s->wait_for_text("START")) << s->output();
    s->send(GetParam().key);
    const auto end = s->wait_exit();
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_EQ(*end, killed_by(SIGSEGV)) << describe(*end);
    expect_given_back(*s);
}

INSTANTIATE_TEST_SUITE_P(
    ending_signal, fault,
    testing::Values(fault_case{"stack_overflow_gives_the_terminal_back", "exec \"$0\"", "!"},
                    fault_case{"gives_back_on_the_output_when_input_is_read_only", "exec \"$0\" 0</dev/tty", "s"}),
    [](const testing::TestParamInfo<fault_case>& p) { return std::string(p.param.name); });

TEST(ending_signal, without_descriptors_for_the_signal_pipe_says_so_and_touches_nothing) {
    // One descriptor free: enough to load the program, not for a pipe.
    auto s = start("exec 3</dev/null 4</dev/null && ulimit -n 6 && exec \"$0\"");
    const auto end = s->wait_exit();
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_EQ(*end, exited_with(2)) << describe(*end);
    EXPECT_EQ(s->output(), "partialshift: cannot make the signal pipe: Too many open files\r\n");
    EXPECT_TRUE(test_support::same_settings(s->settings(), s->initial_settings()));
}

}  // namespace
