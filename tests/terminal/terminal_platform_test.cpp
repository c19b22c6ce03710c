// The terminal platform on a pseudo-terminal, through a small driver program:
// whichever way the program ends, the terminal is left as it was found; keys,
// the start position, resizes, colours and glyphs as the terminal delivers and
// shows them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "support/pty_session.hpp"

namespace {

using test_support::exit_report;
using test_support::exited_with;
using test_support::killed_by;
using test_support::pty_session;
using namespace std::chrono_literals;

const std::string driver = PLATFORM_DRIVER;

// The driver runs in a UTF-8 locale whatever the test's environment holds,
// on a terminal that does not erase in the background colour (so that a full
// repaint writes every cell); entries that a test gives come after, and win.
std::unique_ptr<pty_session> start_driver(test_support::pty_options options = {}) {
    options.environment.insert(options.environment.begin(), {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8", "TERM=vt220"});
    auto s = std::make_unique<pty_session>(driver, std::vector<std::string>{}, options);
    EXPECT_TRUE(s->wait_for_text("START")) << s->output();
    return s;
}

bool shows_driver(const test_support::vterm_screen& v) { return v.contains("START") && v.contains("TYPED"); }

// The terminal as found: the same settings and a visible cursor with the
// attributes reset and autowrap on, at the cursor's last place.
void expect_given_back(const pty_session& s) {
    EXPECT_TRUE(test_support::same_settings(s.settings(), s.initial_settings()));
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_TRUE(s.output().ends_with("\x1b[m\x1b[?7h\x1b[5;10H\x1b[?25h")) << s.output().substr(s.output().size() - 40);
}

struct end_case {
    const char* name;
    std::string keys;  // typed to end it
    int signal;        // or sent to end it
    exit_report expected;
};

std::ostream& operator<<(std::ostream& os, const end_case& c) { return os << c.name; }

class ends : public testing::TestWithParam<end_case> {};

TEST_P(ends, leave_terminal_as_found) {
    const end_case& c = GetParam();
    auto s = start_driver();
    // While it runs the terminal is raw.
    EXPECT_FALSE(test_support::same_settings(s->settings(), s->initial_settings()));
    if (c.signal != 0) s->signal(c.signal);
    s->send(c.keys);
    const auto end = s->wait_exit();
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_EQ(*end, c.expected) << describe(*end);
    expect_given_back(*s);
    EXPECT_TRUE(s->screen().contains("START")) << "the last screen stays";
}

INSTANTIATE_TEST_SUITE_P(
    paths, ends,
    testing::Values(end_case{"orderly", "q", 0, exited_with(0)},
                    end_case{"orderly_with_status", "e", 0, exited_with(7)},
                    end_case{"sigterm", "", SIGTERM, killed_by(SIGTERM)},
                    end_case{"sighup", "", SIGHUP, killed_by(SIGHUP)},
                    end_case{"sigint_from_outside", "", SIGINT, killed_by(SIGINT)},
                    end_case{"sigquit_from_outside", "", SIGQUIT, killed_by(SIGQUIT)},
                    end_case{"segmentation_fault", "s", 0, killed_by(SIGSEGV)},
                    end_case{"sigbus_from_outside", "", SIGBUS, killed_by(SIGBUS)},
                    end_case{"sigfpe_from_outside", "", SIGFPE, killed_by(SIGFPE)},
                    end_case{"sigill_from_outside", "", SIGILL, killed_by(SIGILL)},
                    end_case{"abort", "a", 0, killed_by(SIGABRT)}),
    [](const testing::TestParamInfo<end_case>& param) { return std::string(param.param.name); });

TEST(terminal_platform, check_sees_a_program_that_does_not_give_back) {
    auto s = start_driver();
    s->send("x");
    ASSERT_EQ(s->wait_exit(), exited_with(3));
    EXPECT_FALSE(test_support::same_settings(s->settings(), s->initial_settings()));
}

TEST(terminal_platform, signal_keys_reach_the_program) {
    auto s = start_driver();
    s->send(std::string("\x03\x1a\x13\x11\x1c\r\x7f", 7));
    EXPECT_TRUE(s->wait_for_text("TYPED <3,0><26,0><19,0><17,0><28,0><13,0><8,0>")) << s->screen().row_text(3);
    s->send("q");
    EXPECT_EQ(s->wait_exit(), exited_with(0));
}

TEST(terminal_platform, stop_gives_back_and_continue_takes_again_with_full_repaint) {
    auto s = start_driver();
    s->signal(SIGTSTP);
    ASSERT_TRUE(s->wait_stopped());
    s->settle(50ms);
    EXPECT_TRUE(test_support::same_settings(s->settings(), s->initial_settings()));
    EXPECT_TRUE(s->screen().cursor_visible());

    // What the shell writes meanwhile is painted over on return.
    s->screen().feed("\x1b[0m\x1b[2J\x1b[1;1H$ fg");
    const std::size_t before = s->output().size();
    s->signal(SIGCONT);
    ASSERT_TRUE(s->wait_for(shows_driver)) << s->screen().row_text(1);
    EXPECT_GT(s->output().size() - before, 2000u) << "a full repaint";
    EXPECT_FALSE(test_support::same_settings(s->settings(), s->initial_settings()));
    s->send("b");
    EXPECT_TRUE(s->wait_for_text("TYPED b"));
    s->send("q");
    EXPECT_EQ(s->wait_exit(), exited_with(0));
    expect_given_back(*s);
}

TEST(terminal_platform, continue_after_a_stop_from_outside_takes_the_terminal_again) {
    auto s = start_driver();
    s->signal(SIGSTOP);
    ASSERT_TRUE(s->wait_stopped());
    // The shell puts its own settings back while the program is stopped.
    const termios shell = s->initial_settings();
    ASSERT_EQ(tcsetattr(s->master_fd(), TCSANOW, &shell), 0);
    s->screen().feed("\x1b[0m\x1b[2J");
    s->signal(SIGCONT);
    ASSERT_TRUE(s->wait_for(shows_driver));
    EXPECT_FALSE(test_support::same_settings(s->settings(), s->initial_settings()));
    s->send("q");
    EXPECT_EQ(s->wait_exit(), exited_with(0));
    expect_given_back(*s);
}

TEST(terminal_platform, hang_up_ends_promptly) {
    auto s = start_driver();
    s->hang_up();
    const auto end = s->wait_exit(3s);
    ASSERT_TRUE(end.has_value()) << "still running after the terminal closed";
    EXPECT_TRUE(*end == killed_by(SIGHUP) || *end == exited_with(1)) << describe(*end);
}

TEST(terminal_platform, keys_typed_ahead_arrive_in_order) {
    auto s = start_driver();
    s->send("12\x1b[D\xc3\xa9\x1b[A\x1b" "b3");
    EXPECT_TRUE(s->wait_for_text("TYPED 12<0,75><130,0><0,72><0,48>3")) << s->screen().row_text(3);
}

TEST(terminal_platform, waiting_for_a_key_does_not_spin) {
    auto s = start_driver();
    for (const char* pending : {"", "\x1b"}) {  // idle, and after a lone Esc resolved
        s->send(pending);
        s->settle(500ms);
    }
    s->send("q");
    ASSERT_EQ(s->wait_exit(), exited_with(0));
    // The processor time of the whole run (from wait4): a second of it was
    // waiting, which a spinning wait would have spent almost all on the CPU.
    const rusage& used = s->usage();
    const auto cpu = std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                     std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
    std::cout << "processor time " << std::chrono::duration_cast<std::chrono::milliseconds>(cpu).count() << " ms\n";
    EXPECT_LT(cpu, 250ms) << "busy while waiting";
}

TEST(terminal_platform, lone_escape_delivered_after_a_short_wait) {
    auto s = start_driver();
    s->send("\x1b");
    EXPECT_TRUE(s->wait_for_text("KEY 27 0", 2s)) << s->screen().row_text(2);
}

TEST(terminal_platform, rest_of_a_sequence_that_came_while_busy_completes_it) {
    auto s = start_driver();
    s->send("w\x1b");  // read together: the Esc waits while the program is busy
    // The screen of the w goes out only when the program reads again, so the
    // rest comes a while into the 300 ms it is busy, not on sight of it.
    std::this_thread::sleep_for(100ms);
    s->send("[A");
    EXPECT_TRUE(s->wait_for_text("TYPED w<0,72>")) << s->screen().row_text(3);
}

TEST(terminal_platform, start_position_from_the_terminal) {
    test_support::pty_options options;
    auto s = std::make_unique<pty_session>(driver, std::vector<std::string>{}, options);
    s->screen().feed("\x1b[7;12H");  // where the shell left the cursor
    EXPECT_TRUE(s->wait_for_text("START 7 12")) << s->screen().row_text(1);
}

TEST(terminal_platform, keys_during_position_query_are_kept) {
    test_support::pty_options options;
    options.answer_queries = false;
    auto s = std::make_unique<pty_session>(driver, std::vector<std::string>{}, options);
    ASSERT_TRUE(s->wait_for([&](const auto&) { return s->output().find("\x1b[6n") != std::string::npos; }));
    s->send("mn\x1b[3;4Ro");
    EXPECT_TRUE(s->wait_for_text("START 3 4")) << s->screen().row_text(1);
    EXPECT_TRUE(s->wait_for_text("TYPED mno")) << s->screen().row_text(3);
}

TEST(terminal_platform, no_position_answer_starts_at_top_left) {
    test_support::pty_options options;
    options.answer_queries = false;
    auto s = std::make_unique<pty_session>(driver, std::vector<std::string>{}, options);
    EXPECT_TRUE(s->wait_for_text("START 1 1", 3s)) << s->screen().row_text(1);
}

TEST(terminal_platform, resize_repaints_and_small_terminal_shows_notice) {
    auto s = start_driver();
    s->resize(20, 60);
    ASSERT_TRUE(s->wait_for_text("80x24")) << s->screen().row_text(1);
    s->send("k");  // keys are still taken
    s->resize(24, 80);
    ASSERT_TRUE(s->wait_for(shows_driver));
    EXPECT_TRUE(s->wait_for_text("TYPED k"));
    EXPECT_EQ(s->screen().scrolled_lines(), 0);
    s->settle();
    const std::size_t before = s->output().size();
    s->resize(30, 100);
    ASSERT_TRUE(s->wait_for([&](const auto&) { return s->output().size() - before > 2000; })) << "a full repaint";
    // The repaint may still be arriving: wait for its last cell.
    EXPECT_TRUE(s->wait_for([](const auto& screen) { return screen.text(25, 80) == "#"; }));
    s->send("q");
    EXPECT_EQ(s->wait_exit(), exited_with(0));
}

TEST(terminal_platform, row_25_left_out_on_a_24_row_terminal) {
    test_support::pty_options options;
    options.rows = 24;
    auto s = start_driver(options);
    s->settle();
    EXPECT_EQ(s->screen().scrolled_lines(), 0);
    EXPECT_EQ(s->screen().row_text(1).substr(0, 5), "START");
    EXPECT_EQ(s->screen().row_text(24), "");
    s->send("q");
    EXPECT_EQ(s->wait_exit(), exited_with(0));
}

TEST(terminal_platform, colours_follow_colorterm) {
    for (const bool true_colour : {false, true}) {
        test_support::pty_options options;
        options.environment = {true_colour ? "COLORTERM=truecolor" : "COLORTERM"};
        auto s = start_driver(options);
        s->settle();
        const auto cell = s->screen().cell(1, 1);  // white on blue
        EXPECT_EQ(cell.fg, (test_support::rgb{0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(cell.bg, (test_support::rgb{0x00, 0x00, 0xAA}));
        EXPECT_EQ(cell.indexed_fg, !true_colour);
        EXPECT_EQ(cell.indexed_bg, !true_colour);
    }
}

TEST(terminal_platform, glyphs_follow_the_locale) {
    test_support::pty_options ascii;
    ascii.environment = {"LC_ALL=C", "LC_CTYPE", "LANG"};
    auto a = start_driver(ascii);
    EXPECT_TRUE(a->wait_for([](const auto& v) { return v.text(25, 1) == "#"; })) << a->screen().row_text(25);
    test_support::pty_options unicode;
    unicode.environment = {"LC_ALL=C.UTF-8"};
    auto u = start_driver(unicode);
    EXPECT_TRUE(u->wait_for([](const auto& v) { return v.text(25, 1) == "\u2591"; })) << u->screen().row_text(25);
}

TEST(terminal_platform, not_a_terminal_touches_nothing) {
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execl(driver.c_str(), driver.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    auto read_all = [](int fd) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        return text;
    };
    const std::string written = read_all(out[0]);
    const std::string message = read_all(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(written, "");
    EXPECT_EQ(message, "partialshift: standard input is not a terminal; for plain text, give the ratios as arguments "
                       "or one a line on standard input (see --help)\n");
}

}  // namespace
