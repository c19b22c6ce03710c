// The real partialshift on an 80x25 pseudo-terminal, its screen read through a
// real terminal emulator: what a player sees.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/worked_examples.hpp"
#include "support/pty_session.hpp"
#include "support/screen_check.hpp"
#include "support/vterm_screen.hpp"

namespace {

using test_support::pty_session;
using test_support::rgb;
using test_support::vterm_screen;
using namespace std::chrono_literals;

constexpr rgb black{0x00, 0x00, 0x00};
constexpr rgb blue{0x00, 0x00, 0xAA};
constexpr rgb red{0xAA, 0x00, 0x00};
constexpr rgb light_grey{0xAA, 0xAA, 0xAA};

// Columns first..last of a row as a player reads them.
std::string text(const vterm_screen& s, int row, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) {
        const std::string t = s.text(row, c);
        out += t.empty() ? " " : t;
    }
    return out;
}

bool background_is(const vterm_screen& s, int row, int first, int last, rgb colour) {
    for (int c = first; c <= last; ++c) {
        const test_support::screen_cell cell = s.cell(row, c);
        if (cell.default_bg || cell.bg != colour || cell.fg != light_grey) return false;
    }
    return true;
}

bool in_default_colours(const vterm_screen& s, int row) {
    for (int c = 1; c <= s.columns(); ++c) {
        const test_support::screen_cell cell = s.cell(row, c);
        if (!cell.default_fg || !cell.default_bg || cell.blink || cell.bold || cell.reverse) return false;
    }
    return true;
}

// The emulator's screen for the shared screen checks: light grey on one of
// the calculator's backgrounds, or another colour.
class emulator_screen final : public test_support::shown_screen {
public:
    explicit emulator_screen(const vterm_screen& s) : s_(s) {}
    [[nodiscard]] std::string text(int row, int first, int last) const override {
        return ::text(s_, row, first, last);
    }
    [[nodiscard]] test_support::shown_colour colour(int row, int column) const override {
        using test_support::shown_colour;
        for (const auto& [background, colour] : {std::pair{black, shown_colour::black},
                                                 std::pair{blue, shown_colour::blue}, std::pair{red, shown_colour::red}})
            if (background_is(s_, row, column, column, background)) return colour;
        return shown_colour::other;
    }
    [[nodiscard]] console::screen_position cursor() const override { return s_.cursor(); }
    [[nodiscard]] bool cursor_visible() const override { return s_.cursor_visible(); }

private:
    const vterm_screen& s_;
};

int value_row(int h) { return 8 + (h - 1) % 16; }
int value_column(int h) { return 12 + 18 * ((h - 1) / 16); }
std::string value_of(const vterm_screen& s, int h) {
    return text(s, value_row(h), value_column(h), value_column(h) + 5);
}
std::vector<int> red_cells(const vterm_screen& s) {
    std::vector<int> reds;
    for (int h = 1; h <= 63; ++h)
        if (s.cell(value_row(h), value_column(h)).bg == red) reds.push_back(h);
    return reds;
}

class player : public testing::Test {
protected:
    // On a terminal that erases in the background colour, as xterm does.
    player() : session(PARTIALSHIFT_EXE, {}, {.rows = 25, .columns = 80, .environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8", "TERM=xterm-256color", "NO_COLOR"}}) {}

    void SetUp() override {
        ASSERT_TRUE(session.wait_for_text("Calculate:"));
        session.settle();
    }

    // Types an entry and Enter, and waits until the prompt is back.
    void enter(std::string_view entry) {
        session.send(std::string(entry) + "\r");
        session.settle(150ms);
    }

    const vterm_screen& screen() const { return session.screen(); }

    pty_session session;
};

TEST_F(player, sees_title_hints_and_prompt_at_start) {
    EXPECT_EQ(test_support::joined(test_support::start_screen_differences(emulator_screen(screen()))), "");
}

class accepted_entry : public player, public testing::WithParamInterface<test_support::worked_example> {};

TEST_P(accepted_entry, shows_panel_table_and_one_red_cell) {
    const test_support::worked_example& e = GetParam();
    enter(e.entry);
    EXPECT_EQ(test_support::joined(test_support::worked_example_differences(emulator_screen(screen()), e)), "");
}

INSTANTIATE_TEST_SUITE_P(worked_examples, accepted_entry, testing::ValuesIn(test_support::worked_examples),
                         [](const testing::TestParamInfo<test_support::worked_example>& p) {
                             return test_support::entry_name(p.param.entry);
                         });

TEST_F(player, reads_the_table_after_2_7) {
    enter("2.7");
    EXPECT_EQ(screen().row_text(8), "        1    1.35        17   22.95        33   44.55        49   66.15");
    EXPECT_EQ(value_of(screen(), 3), "  4.05");
    EXPECT_EQ(value_of(screen(), 30), " 40.50");
    EXPECT_EQ(value_of(screen(), 63), " 85.05");
    EXPECT_EQ(screen().row_text(23), "       16   21.60        32   43.20        48   64.80");
    EXPECT_TRUE(background_is(screen(), 8, 12, 17, black));
}

TEST_F(player, sees_only_the_new_highlight_after_a_second_entry) {
    enter("1.5");
    enter("5");
    EXPECT_EQ(red_cells(screen()), std::vector<int>{4});
    EXPECT_EQ(value_of(screen(), 1), "  1.25");
}

TEST_F(player, keeps_the_last_result_after_a_rejected_entry) {
    enter("2.7");
    std::vector<std::string> before;
    for (int row = 5; row <= 23; ++row) before.push_back(screen().row_text(row));
    enter("40");
    for (int row = 5; row <= 23; ++row) EXPECT_EQ(screen().row_text(row), before[static_cast<std::size_t>(row - 5)]) << row;
    EXPECT_EQ(red_cells(screen()), std::vector<int>{2});
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 43}));
}

TEST_F(player, sees_a_long_entry_wrap_onto_the_next_row) {
    session.send("12345678901234567890123456789012345678ABCDE");
    session.settle();
    EXPECT_EQ(text(screen(), 3, 43, 80), "12345678901234567890123456789012345678");
    EXPECT_EQ(text(screen(), 4, 1, 5), "ABCDE");
    EXPECT_EQ(screen().cursor(), (console::screen_position{4, 6}));
    session.send("\x7f");  // Backspace
    session.settle();
    EXPECT_EQ(text(screen(), 4, 1, 5), "ABCD ");
    EXPECT_EQ(screen().cursor(), (console::screen_position{4, 5}));
}

TEST_F(player, edits_with_backspace_and_esc) {
    session.send("12.5\x1b");
    session.settle(200ms);  // a lone Esc is told from a sequence by a short wait
    EXPECT_EQ(text(screen(), 3, 43, 46), "    ");
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 43}));
    enter("2.77\x7f");
    EXPECT_EQ(text(screen(), 5, 15, 20), "  2.70");
}

TEST_F(player, quits_on_an_empty_entry_and_leaves_the_terminal_as_it_was) {
    enter("2.7");
    session.send("\r");
    const auto end = session.wait_exit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, test_support::exited_with(0)) << test_support::describe(*end);
    // Blank in the terminal's own colours, whatever they are.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen().row_text(row), "") << row;
        EXPECT_TRUE(in_default_colours(screen(), row)) << row;
    }
    EXPECT_EQ(screen().cursor(), (console::screen_position{1, 1}));
    EXPECT_TRUE(screen().cursor_visible());
    EXPECT_TRUE(test_support::same_settings(session.settings(), session.initial_settings()));
}

TEST_F(player, sees_error_6_for_a_number_too_large_and_the_report_stays) {
    enter("1E400");
    const auto end = session.wait_exit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, test_support::exited_with(0)) << test_support::describe(*end);
    // The entry ended on row 3, its new line took the cursor to row 4, and the
    // report's own new line to row 5.
    const std::string report = screen().row_text(5);
    EXPECT_TRUE(std::regex_match(report, std::regex("Error 6 at pgm-ctr: 90"))) << report;
    EXPECT_TRUE(background_is(screen(), 5, 1, static_cast<int>(report.size()), black));
    // What the shell writes next starts on a line of its own.
    EXPECT_EQ(screen().cursor(), (console::screen_position{6, 1}));
    EXPECT_TRUE(screen().cursor_visible());
    EXPECT_EQ(text(screen(), 3, 31, 47), " Calculate: 1E400");
    EXPECT_TRUE(test_support::same_settings(session.settings(), session.initial_settings()));
}

TEST_F(player, killed_from_outside_leaves_the_terminal_as_it_was) {
    enter("2.7");
    session.send("3.1");
    session.settle();
    session.signal(SIGTERM);
    const auto end = session.wait_exit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, test_support::killed_by(SIGTERM)) << test_support::describe(*end);
    EXPECT_TRUE(screen().cursor_visible());
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 46}));
    EXPECT_TRUE(test_support::same_settings(session.settings(), session.initial_settings()));
}

TEST_F(player, killed_while_the_terminal_reads_nothing_ends_at_once_and_gives_the_terminal_back) {
    // A stopped link: every entry redraws the table, and nothing is read.
    std::string entries;
    for (int i = 0; i < 150; ++i) entries += "2.7\r5\r";
    session.send(entries);
    std::this_thread::sleep_for(300ms);
    const auto sent = std::chrono::steady_clock::now();
    session.signal(SIGTERM);
    const auto end = session.wait_exit_without_reading(3s);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(end.has_value()) << "still running with the output stalled";
    EXPECT_EQ(*end, test_support::killed_by(SIGTERM)) << test_support::describe(*end);
    std::cout << "ended " << took.count() << " ms after SIGTERM, with the output stalled\n";
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(test_support::same_settings(session.settings(), session.initial_settings()));
    session.settle();
    EXPECT_TRUE(screen().cursor_visible());
}

TEST_F(player, absorbs_16_megabytes_of_one_unfinished_control_sequence_and_then_works_out_2_7) {
    std::string flood = "\x1b[";
    while (flood.size() < (16u << 20)) flood += "1;";
    session.send(flood);
    session.settle(300ms);  // the terminal has fallen quiet: the sequence is over
    // On a loaded machine this side can pause longer than the quiet time that
    // ends a sequence, and the rest of the flood is then typed as characters
    // (the key decoder's own tests show that nothing else does): Esc, alone,
    // erases whatever the entry got.
    session.send("\x1b");
    session.settle(150ms);
    enter("2.7");
    EXPECT_EQ(text(screen(), 5, 2, 21), " Calc. Harm.:  2.70 ");
    EXPECT_EQ(screen().row_text(8), "        1    1.35        17   22.95        33   44.55        49   66.15");
    EXPECT_EQ(red_cells(screen()), std::vector<int>{2});
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 43}));
    // A figure for the log, from wait4: linear is a fraction of a second
    // here, where a decoder that rescanned what it kept took half a minute.
    session.send("\r");
    ASSERT_TRUE(session.wait_exit().has_value());
    const rusage& used = session.usage();
    const auto cpu = std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                     std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
    std::cout << "the whole run with 16 MB of one unfinished sequence: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(cpu).count() << " ms of processor time, "
              << used.ru_maxrss << " KiB at most\n";
}

TEST_F(player, ctrl_c_is_an_ordinary_character_of_the_entry) {
    session.send("\x03");
    session.settle();
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 44}));  // stored and echoed
    enter("\x7f" "5");
    EXPECT_EQ(text(screen(), 5, 15, 20), "  5.00");
}

// What an earlier program left switched on reaches this one as reports.
TEST_F(player, takes_a_bracketed_paste_as_typed_keys) {
    session.send("\x1b[200~2.7\x1b[201~\r");
    session.settle(150ms);
    EXPECT_EQ(text(screen(), 5, 15, 20), "  2.70");
    EXPECT_EQ(red_cells(screen()), std::vector<int>{2});
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 43}));
}

TEST_F(player, focus_and_mouse_reports_leave_the_line_unchanged) {
    session.send("2.");
    session.settle();
    // Focus out and in; X10, SGR and urxvt mouse reports; a device attributes answer.
    session.send("\x1b[O\x1b[I\x1b[M #!\x1b[<0;12;5M\x1b[<0;12;5m\x1b[32;12;5M\x1b[?62;22c");
    session.settle(150ms);
    EXPECT_EQ(text(screen(), 3, 43, 50), "2.      ");
    EXPECT_EQ(screen().cursor(), (console::screen_position{3, 45}));
    enter("7");
    EXPECT_EQ(text(screen(), 5, 15, 20), "  2.70");
}

// Every cell the same in text, colours and video attributes, and the cursor.
void expect_same_screen(const vterm_screen& a, const vterm_screen& b) {
    for (int row = 1; row <= a.rows(); ++row) {
        for (int column = 1; column <= a.columns(); ++column) {
            const auto x = a.cell(row, column);
            const auto y = b.cell(row, column);
            const auto where = testing::Message() << "row " << row << " column " << column;
            ASSERT_EQ(x.text.empty() ? " " : x.text, y.text.empty() ? " " : y.text) << where;
            ASSERT_TRUE(x.fg == y.fg && x.bg == y.bg && x.default_fg == y.default_fg && x.default_bg == y.default_bg &&
                        x.blink == y.blink && x.bold == y.bold && x.reverse == y.reverse)
                << where;
        }
    }
    EXPECT_EQ(a.cursor(), b.cursor());
    EXPECT_EQ(a.cursor_visible(), b.cursor_visible());
}

TEST_F(player, a_paste_of_1000_entries_ends_on_the_screen_of_the_last_with_few_bytes) {
    // The same entries typed one at a time: each accepted entry sets every
    // shown result, so the last screen is that of the last entry, 2.7.
    pty_session typed(PARTIALSHIFT_EXE, {}, {.rows = 25, .columns = 80, .environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8", "TERM=xterm-256color", "NO_COLOR"}});
    ASSERT_TRUE(typed.wait_for_text("Calculate:"));
    typed.send("31.99\r");
    typed.settle(150ms);
    const std::size_t one_entry = typed.output().size();
    typed.send("40\r2.7\r");
    typed.settle(150ms);

    std::string paste;
    for (int i = 0; i < 999; ++i) paste += std::to_string(1 + i % 31) + "." + std::to_string(i % 97) + (i % 5 == 0 ? "9\x7f" : "") + "\r";
    paste += "2.7\r";
    const std::size_t before = session.output().size();
    session.send(paste);
    ASSERT_TRUE(session.wait_for([](const vterm_screen& v) { return text(v, 5, 15, 20) == "  2.70"; }, 20s));
    session.settle(300ms);
    expect_same_screen(screen(), typed.screen());
    // Drawn once it has caught up: far less than a screen for every entry.
    EXPECT_LT(session.output().size() - before, 50 * one_entry) << "bytes for 1000 entries";
    enter("");
}

TEST(small_terminal, shows_the_size_it_needs_and_has_and_is_gone_after_the_quit) {
    pty_session s(PARTIALSHIFT_EXE, {}, {.rows = 10, .columns = 20, .environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8", "TERM=xterm-256color"}});
    ASSERT_TRUE(s.wait_for([](const vterm_screen& v) { return v.contains("80x24") && v.contains("20x10"); }))
        << s.screen().row_text(1);
    s.send("\r");
    const auto end = s.wait_exit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, test_support::exited_with(0)) << test_support::describe(*end);
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(s.screen().row_text(row), "") << row;
    EXPECT_EQ(s.screen().cursor(), (console::screen_position{1, 1}));
    EXPECT_TRUE(s.screen().cursor_visible());
}

// NO_COLOR: the terminal's own colours, with video attributes where the
// screen has colour, so the highlighted harmonic still stands out.
TEST(without_colour, marks_the_title_and_panel_in_reverse_and_the_red_cells_in_bold_reverse) {
    pty_session s(PARTIALSHIFT_EXE, {}, {.rows = 25, .columns = 80, .environment = {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8", "TERM=xterm-256color", "NO_COLOR=1"}});
    ASSERT_TRUE(s.wait_for_text("Calculate:"));
    s.send("2.7\r");
    s.settle(150ms);
    const vterm_screen& v = s.screen();
    EXPECT_EQ(text(v, 5, 15, 20), "  2.70");
    const auto look = [&](int row, int column) {
        const auto c = v.cell(row, column);
        EXPECT_TRUE(c.default_fg && c.default_bg) << row << ',' << column;
        return std::string(c.reverse ? "reverse" : "plain") + (c.bold ? " bold" : "");
    };
    for (int c = 21; c <= 57; ++c) EXPECT_EQ(look(1, c), "reverse") << c;
    EXPECT_EQ(look(1, 20), "plain");
    for (int c = 2; c <= 21; ++c) EXPECT_EQ(look(5, c), "reverse bold") << c;
    for (int c = 23; c <= 42; ++c) EXPECT_EQ(look(5, c), "reverse") << c;
    EXPECT_EQ(look(5, 22), "plain");
    EXPECT_EQ(look(value_row(2), value_column(2)), "reverse bold");
    EXPECT_EQ(look(value_row(3), value_column(3)), "plain");
    EXPECT_EQ(look(3, 45), "plain");
}

// Running the program as a command, with its output captured.
struct command_result {
    int status;
    std::string out;
};

command_result run_command(const std::string& arguments) {
    const std::string command = std::string(PARTIALSHIFT_EXE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string out;
    char buffer[512];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(command_line, help_and_version_print_to_standard_output_and_exit_0) {
    const command_result help = run_command("--help </dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: partialshift"), std::string::npos) << help.out;
    const command_result version = run_command("--version </dev/null");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("partialshift 0.3.0\nCopyright (C) ", 0), 0U) << version.out;
}

TEST(command_line, an_unknown_argument_is_one_line_and_status_2) {
    const command_result r = run_command("--colour </dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "partialshift: unknown argument '--colour' (try --help)\n");
}

// With standard input on the terminal but standard output elsewhere, the
// screen cannot be shown: one line says so, and nothing else is written.
TEST(command_line, without_a_terminal_for_output_it_says_so_and_exits_2) {
    char name[] = "/tmp/partialshift-stderr-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string command = std::string(PARTIALSHIFT_EXE) + " >/dev/null 2>" + name;
    pty_session shell("/bin/sh", {"-c", command});
    const auto end = shell.wait_exit();
    std::FILE* f = std::fopen(name, "rb");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buffer[512];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    std::remove(name);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, test_support::exited_with(2)) << test_support::describe(*end);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.rfind("partialshift: ", 0), 0U) << out;
    EXPECT_NE(out.find("for plain text, give the ratios as arguments"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "it wrote escape sequences";
}

// A terminal that cannot put its cursor anywhere cannot show the screen: one
// line says so and where to turn, and the terminal gets nothing else.
TEST(command_line, a_terminal_that_cannot_move_its_cursor_gets_one_line_and_status_2) {
    // A terminal description of our own, without cursor addressing.
    char folder[] = "/tmp/partialshift-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string source = std::string(folder) + "/entry.src";
    std::FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("nocursor|a terminal without cursor addressing,\n\tam, cols#80, lines#25,\n\tbel=^G, cr=\\r, "
               "cud1=\\n, ind=\\n,\n", f);
    std::fclose(f);
    ASSERT_EQ(std::system(("tic -o " + std::string(folder) + " " + source).c_str()), 0);

    struct terminal_case {
        std::vector<std::string> environment;
        std::string named;
    };
    const terminal_case cases[] = {
        {{"TERM=dumb"}, "TERM=dumb"},
        {{"TERM=nocursor", "TERMINFO=" + std::string(folder)}, "TERM=nocursor"},
    };
    for (const terminal_case& c : cases) {
        pty_session s(PARTIALSHIFT_EXE, {}, {.rows = 25, .columns = 80, .environment = c.environment});
        const auto end = s.wait_exit();
        ASSERT_TRUE(end.has_value()) << c.named;
        EXPECT_EQ(*end, test_support::exited_with(2)) << c.named << ": " << test_support::describe(*end);
        EXPECT_EQ(s.output(), "partialshift: the terminal (" + c.named +
                                  ") cannot move its cursor, and the full screen needs that; for plain text, give the "
                                  "ratios as arguments or one a line on standard input (see --help)\r\n");
        EXPECT_TRUE(test_support::same_settings(s.settings(), s.initial_settings())) << c.named;
    }
    std::system(("rm -rf " + std::string(folder)).c_str());
}

// Reading the terminal's description takes more stack than the rest of the
// program: under a small stack limit the screen still starts and quits.
TEST(command_line, the_screen_runs_under_a_small_stack_limit) {
    for (const int kilobytes : {64, 96}) {
        const std::string command = "ulimit -s " + std::to_string(kilobytes) + " && exec " + PARTIALSHIFT_EXE;
        pty_session s("/bin/sh", {"-c", command},
                      {.rows = 25, .columns = 80, .environment = {"TERM=xterm-256color", "LANG=C.UTF-8"}});
        ASSERT_TRUE(s.wait_for_text("Calculate:")) << kilobytes << " KiB: " << s.output();
        s.send("2.7\r");
        EXPECT_TRUE(s.wait_for_text("+24")) << kilobytes << " KiB";
        s.send("\r");
        const auto end = s.wait_exit();
        ASSERT_TRUE(end.has_value()) << kilobytes << " KiB";
        EXPECT_EQ(*end, test_support::exited_with(0)) << kilobytes << " KiB: " << test_support::describe(*end);
    }
}

// Anything but a terminal on standard input is read as entries, one a line.
TEST(command_line, reads_entries_from_standard_input_that_is_no_terminal) {
    const command_result r = run_command("</dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const command_result piped = run_command("<<'EOF'\n2.7\nEOF\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n");
}

// Plain text on a terminal: ratios as arguments, or --format without them,
// which reads the terminal a line at a time; the terminal stays as the shell
// left it (line editing and echo on) and gets no escape sequence.
TEST(command_line, plain_text_on_a_terminal_leaves_its_modes_alone) {
    pty_session arguments(PARTIALSHIFT_EXE, {"2.7", "40"});
    EXPECT_EQ(arguments.wait_exit(), test_support::exited_with(1));
    EXPECT_EQ(arguments.output(),
              "2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\r\n"
              "partialshift: 40: outside the range 0.25 to 31.99\r\n");
    EXPECT_TRUE(test_support::same_settings(arguments.settings(), arguments.initial_settings()));

    pty_session lines(PARTIALSHIFT_EXE, {"--format=tsv"});
    ASSERT_TRUE(lines.wait_for_text("entry"));
    lines.settle();
    EXPECT_TRUE(test_support::same_settings(lines.settings(), lines.initial_settings()));
    lines.send("2.7\n");
    ASSERT_TRUE(lines.wait_for_text("+24"));
    lines.send("\x04");  // the end of input on a terminal in line mode
    EXPECT_EQ(lines.wait_exit(), test_support::exited_with(0));
    // The typed line comes back as the terminal's echo, then the row.
    EXPECT_EQ(lines.output(), "entry\tcalc_harm\tbase_harm\ttranspose\tdetune\r\n2.7\r\n2.7\t2.70\t2\t+5\t+24\r\n");
    EXPECT_TRUE(test_support::same_settings(lines.settings(), lines.initial_settings()));
}

}  // namespace
