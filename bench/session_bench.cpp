// The session benchmark: runs the real partialshift on a pseudo-terminal of
// 80x25, types a fixed session (entries accepted and rejected, Backspace, Esc,
// the quit by an empty entry) and reports for every step what the program
// wrote next to the least it could have written, read through libvterm.
//
// The session runs on two terminals alike but for terminfo's bce (erases in
// the background colour), each with its own least, and beside it a small
// ncurses program (session/ncurses_peer.cpp) draws the same screens on the
// same two terminals. A plain run gives the bytes, the timings, the peak
// memory and the CPU used while idling at the prompt, and one under strace
// the number of write calls. Nothing is asserted; the figures are printed.
//
//   session_bench [--exe PATH] [--no-strace] [--quiet-ms N]
//   session_bench --drive-only [--exe PATH] [--quiet-ms N] [--wrap CMD... --]
//   session_bench --paste N [--exe PATH]
//
// --drive-only types the session once, with the program started under the
// wrapper command (for example valgrind), and exits with the program's status.
// --paste sends N accepted entries at once, as a paste, then the quit, and
// prints the CPU time the program took for all of it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/screen_file.hpp"
#include "session/terminfo_variant.hpp"
#include "session/update_cost.hpp"
#include "session/write_trace.hpp"
#include "support/process_stats.hpp"
#include "support/pty_session.hpp"
#include "support/vterm_screen.hpp"

namespace {

using steady = std::chrono::steady_clock;
using test_support::screen_snapshot;

constexpr int rows = 25;
constexpr int columns = 80;
constexpr int idle_seconds = 5;

enum class step_kind { start, echo, edit, accepted, rejected, quit };

struct step {
    std::string label;
    std::string keys;
    step_kind kind;
    std::string shown_value;  // for an accepted entry: its "Calc. Harm." field
};

std::vector<step> session() {
    std::vector<step> steps{{"start, to the first prompt", "", step_kind::start, ""}};
    const auto type = [&](std::string_view text) {
        for (const char c : text) steps.push_back({"type \"" + std::string(1, c) + "\"", std::string(1, c), step_kind::echo, ""});
    };
    const auto enter = [&](std::string_view entry, step_kind kind, std::string shown) {
        type(entry);
        std::string what = kind == step_kind::accepted ? "accepted" : "rejected";
        steps.push_back({"Enter: " + std::string(entry) + " " + what, "\r", kind, std::move(shown)});
    };
    enter("2.7", step_kind::accepted, "  2.70");
    enter("5", step_kind::accepted, "  5.00");
    enter("31.99", step_kind::accepted, " 31.99");
    enter("1.5", step_kind::accepted, "  1.50");
    enter("40", step_kind::rejected, "");
    type("12");
    steps.push_back({"Backspace", "\x7f", step_kind::edit, ""});
    steps.push_back({"Backspace", "\x7f", step_kind::edit, ""});
    type("9.9");
    steps.push_back({"Esc (erases 3)", "\x1b", step_kind::edit, ""});
    enter("2.7", step_kind::accepted, "  2.70");
    steps.push_back({"Enter: empty, quits", "\r", step_kind::quit, ""});
    return steps;
}

struct step_result {
    std::size_t bytes = 0;
    double settle_ms = 0;  // from the keys to the last byte of the answer
    bench::update_cost bound;          // the least, erasing in the background colour
    bench::update_cost bound_default;  // the least, erasing in the terminal's own colours
    screen_snapshot after;
    std::size_t touched = 0;
    bool cleared = false;  // the answer erased the whole screen
    bool screen_ok = true;
    double sent_at = 0;    // wall clock, seconds since the epoch
    // From the traced run:
    std::size_t writes = 0;
    long long traced_bytes = 0;
    long long largest_write = 0;
};

struct run_result {
    std::vector<step_result> steps;
    double first_prompt_ms = -1;
    std::optional<test_support::exit_report> end;
    long max_rss_kib = -1;     // ru_maxrss at the end
    long idle_cpu_ticks = -1;
    long idle_wakeups = -1;
    std::size_t idle_bytes = 0;
    long high_water_kib = -1;  // VmHWM just before the quit
};

struct options {
    std::string exe = PARTIALSHIFT_EXE;
    std::string peer = NCURSES_PEER;
    bool strace = true;
    bool drive_only = false;
    int paste = 0;  // entries in a paste, for --paste
    int quiet_ms = 250;
    std::vector<std::string> wrapper;
};

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double ms_between(steady::time_point a, steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool prompt_shown(const screen_snapshot& s) {
    return s.text(3, 31, 12) == " Calculate: " && s.cursor == console::screen_position{3, 43};
}

// What runs on the terminal: the program (under a wrapper or strace), or the
// ncurses peer, and the terminal's terminfo entries.
struct runner {
    std::vector<std::string> argv;
    std::string terminfo;  // a directory; "" for the system's
};

runner program_runner(const options& o, bool traced, const std::string& trace_file, const std::string& terminfo) {
    runner r;
    if (traced) {
        r.argv = {"strace", "-f", "-ttt", "-y", "-s", "0", "-e", "trace=write,writev", "-o", trace_file};
    } else {
        r.argv = o.wrapper;
    }
    r.argv.push_back(o.exe);
    r.terminfo = terminfo;
    return r;
}

class driver {
public:
    driver(const options& o, runner r) : options_(o) {
        const std::string program = r.argv.front();
        r.argv.erase(r.argv.begin());
        std::vector<std::string> environment{"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL", "LC_CTYPE", "COLORTERM",
                                             "NO_COLOR"};
        environment.push_back(r.terminfo.empty() ? "TERMINFO" : "TERMINFO=" + r.terminfo);
        child_.emplace(program, r.argv,
                       test_support::pty_options{.rows = rows, .columns = columns, .environment = environment});
    }

    pid_t pid() const { return child_->pid(); }
    screen_snapshot screen() const { return child_->screen().snapshot(); }

    // Reads until the program has been quiet for the quiet time after its first
    // byte (or until `first_deadline_ms` passes without any), calling `seen`
    // after each read.
    template <typename Seen>
    std::size_t read_answer(int first_deadline_ms, steady::time_point& last_byte, Seen seen) {
        std::size_t bytes = 0;
        const auto give_up = steady::now() + std::chrono::milliseconds(first_deadline_ms);
        for (;;) {
            const int wait = bytes == 0 ? static_cast<int>(std::max<long long>(
                                              0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     give_up - steady::now()).count()))
                                        : options_.quiet_ms;
            const std::size_t chunk = child_->read_some(std::chrono::milliseconds(wait));
            if (chunk == 0) break;
            last_byte = steady::now();
            bytes += chunk;
            seen();
        }
        return bytes;
    }

    step_result run_step(const step& s, screen_snapshot& before, double& first_prompt_ms, steady::time_point start) {
        step_result r;
        child_->screen().take_touched_cells();
        const std::size_t output_before = child_->output().size();
        r.sent_at = wall_seconds();
        const auto sent = steady::now();
        child_->send(s.keys);
        steady::time_point last = sent;
        const int first_deadline = s.kind == step_kind::start ? 30000 : 10000;
        r.bytes = read_answer(first_deadline, last, [&] {
            if (s.kind == step_kind::start && first_prompt_ms < 0 && prompt_shown(screen())) {
                first_prompt_ms = ms_between(start, steady::now());
            }
        });
        r.settle_ms = ms_between(sent, last);
        const screen_snapshot after = screen();
        r.bound = bench::least_bytes(before, after, bench::erase_colour::background);
        r.bound_default = bench::least_bytes(before, after, bench::erase_colour::terminal_default);
        r.after = after;
        // The modes the program switches are part of what it must send:
        // autowrap off and the cursor position asked at the start, autowrap
        // on again at the end.
        const std::size_t modes = s.kind == step_kind::start ? 9 : s.kind == step_kind::quit ? 5 : 0;
        r.bound.bytes += modes;
        r.bound_default.bytes += modes;
        r.touched = child_->screen().take_touched_cells();
        r.cleared = child_->output().find("\x1b[2J", output_before) != std::string::npos;
        if (s.kind == step_kind::accepted) r.screen_ok = after.text(5, 15, 6) == s.shown_value && prompt_shown(after);
        if (s.kind == step_kind::rejected) r.screen_ok = prompt_shown(after);
        before = after;
        return r;
    }

    std::size_t idle(int seconds) {
        std::size_t bytes = 0;
        const auto until = steady::now() + std::chrono::seconds(seconds);
        while (steady::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - steady::now()).count();
            bytes += child_->read_some(std::chrono::milliseconds(std::max<long long>(left, 1)));
        }
        return bytes;
    }

    std::optional<test_support::exit_report> wait_exit(int timeout_ms) {
        return child_->wait_exit(std::chrono::milliseconds(timeout_ms));
    }
    long max_rss_kib() const { return child_->usage().ru_maxrss; }

    // Waits for the first prompt, then sends `keys` in slices as a paste
    // arrives, reading the output between them so that neither side waits
    // on the other.
    bool paste(std::string_view keys) {
        const auto shown = [](const test_support::vterm_screen& v) { return prompt_shown(v.snapshot()); };
        if (!child_->wait_for(shown, std::chrono::seconds(30))) return false;
        constexpr std::size_t slice = 1024;
        for (std::size_t at = 0; at < keys.size(); at += slice) {
            child_->send(keys.substr(at, slice));
            while (child_->read_some(std::chrono::milliseconds(0)) != 0) {
            }
        }
        return true;
    }
    // The program's CPU time, user and system, once it has ended.
    double cpu_seconds() const {
        const rusage& u = child_->usage();
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
        };
        return seconds(u.ru_utime) + seconds(u.ru_stime);
    }

private:
    const options& options_;
    std::optional<test_support::pty_session> child_;
};

// The session's steps as the peer takes them: each further screen on a key.
std::vector<step> peer_session() {
    std::vector<step> steps = session();
    for (step& s : steps) {
        if (s.kind != step_kind::start) s.keys = "n";
        if (s.kind == step_kind::accepted) s.kind = step_kind::edit;  // its screen is compared as a whole
    }
    return steps;
}

run_result run_session(const options& o, runner r, bool measure_idle, const std::vector<step>& steps = session()) {
    run_result result;
    const auto start = steady::now();
    driver d(o, std::move(r));
    screen_snapshot before = d.screen();
    for (const step& s : steps) {
        if (s.kind == step_kind::quit && measure_idle) {
            const long cpu0 = test_support::cpu_ticks(d.pid());
            const long wake0 = test_support::voluntary_switches(d.pid());
            result.idle_bytes = d.idle(idle_seconds);
            result.idle_cpu_ticks = test_support::cpu_ticks(d.pid()) - cpu0;
            result.idle_wakeups = test_support::voluntary_switches(d.pid()) - wake0;
            result.high_water_kib = test_support::peak_memory_kib(d.pid());
        }
        result.steps.push_back(d.run_step(s, before, result.first_prompt_ms, start));
    }
    result.end = d.wait_exit(120000);
    if (result.end) result.max_rss_kib = d.max_rss_kib();
    return result;
}

void add_trace(run_result& plain, const run_result& traced, const std::vector<bench::traced_write>& writes) {
    for (std::size_t i = 0; i < plain.steps.size(); ++i) {
        const double from = i == 0 ? 0 : traced.steps[i].sent_at;
        const double to = i + 1 < traced.steps.size() ? traced.steps[i + 1].sent_at : 1e300;
        step_result& r = plain.steps[i];
        for (const auto& w : writes) {
            if (w.time < from || w.time >= to) continue;
            ++r.writes;
            r.traced_bytes += std::max(0LL, w.bytes);
            r.largest_write = std::max(r.largest_write, w.bytes);
        }
    }
}

std::string describe_end(const std::optional<test_support::exit_report>& end) {
    return end ? test_support::describe(*end) : "did not end";
}

// --paste N: N accepted entries at once, as a paste brings them, then the
// quit; the program's CPU time in all.
int run_paste(const options& o) {
    std::string keys;
    for (int i = 0; i < o.paste; ++i) keys += i % 2 == 0 ? "2.7\r" : "31.99\r";
    keys += "\r";
    driver d(o, program_runner(o, false, "", ""));
    if (!d.paste(keys)) {
        std::printf("paste: no prompt\n");
        return 1;
    }
    const std::optional<test_support::exit_report> end = d.wait_exit(600000);
    if (!end) {
        std::printf("paste: the program did not end\n");
        return 1;
    }
    const double cpu = d.cpu_seconds();
    std::printf("a paste of %d accepted entries, then the quit: %.3f s of CPU (%.2f us an entry), program %s\n",
                o.paste, cpu, 1e6 * cpu / o.paste, describe_end(end).c_str());
    return end->exited ? end->code : 1;
}

void print_report(const run_result& r, bool traced) {
    const auto steps = session();
    std::printf("%-28s %6s %6s %7s %6s %6s %6s %8s\n", "step", "bytes", "writes", "largest", "bound", "ratio",
                "cells", "ms");
    double worst_accepted_ratio = 0;
    std::size_t worst_echo_writes = 0;
    long long worst_echo_bytes = 0;
    bool repaint_after_first = false;
    bool screens_ok = true;
    std::vector<double> enter_ms;
    bool seen_accepted = false;
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
        const step_result& s = r.steps[i];
        const double ratio = s.bound.bytes ? static_cast<double>(s.bytes) / static_cast<double>(s.bound.bytes) : 0;
        const std::string writes = traced ? std::to_string(s.writes) : "-";
        const std::string largest = traced ? std::to_string(s.largest_write) : "-";
        std::printf("%-28s %6zu %6s %7s %6zu %6.2f %6zu %8.1f%s%s\n", steps[i].label.c_str(), s.bytes,
                    writes.c_str(), largest.c_str(), s.bound.bytes, ratio, s.touched, s.settle_ms,
                    s.cleared ? "  (clears the screen)" : "", s.screen_ok ? "" : "  (SCREEN NOT AS EXPECTED)");
        screens_ok = screens_ok && s.screen_ok;
        if (steps[i].kind == step_kind::echo) {
            worst_echo_writes = std::max(worst_echo_writes, s.writes);
            worst_echo_bytes = std::max<long long>(worst_echo_bytes, traced ? s.largest_write : static_cast<long long>(s.bytes));
        }
        if (steps[i].kind == step_kind::accepted || steps[i].kind == step_kind::rejected) enter_ms.push_back(s.settle_ms);
        if (steps[i].kind == step_kind::accepted) {
            if (seen_accepted) {
                worst_accepted_ratio = std::max(worst_accepted_ratio, ratio);
                repaint_after_first = repaint_after_first || s.cleared || s.touched >= rows * columns;
            }
            seen_accepted = true;
        }
    }
    std::sort(enter_ms.begin(), enter_ms.end());
    std::printf("\nbytes: read on the terminal; writes, largest: write calls to the terminal and the largest one (strace);\n"
                "bound: least bytes for the change between the screens before and after; cells: cells the bytes touched;\n"
                "ms: from the keys to the last byte of the answer.\n\n");
    std::printf("start to first prompt:            %.1f ms\n", r.first_prompt_ms);
    if (!enter_ms.empty()) {
        std::printf("Enter to settled screen:          median %.1f ms, max %.1f ms\n", enter_ms[enter_ms.size() / 2],
                    enter_ms.back());
    }
    if (r.end) {
        std::printf("peak memory (ru_maxrss):          %ld KiB\n", r.max_rss_kib);
    }
    std::printf("peak memory (VmHWM before quit):  %ld KiB\n", r.high_water_kib);
    const long tick = sysconf(_SC_CLK_TCK);
    std::printf("idle %d s at the prompt:           %ld ticks CPU (%.0f ms), %ld wakeups, %zu bytes written\n",
                idle_seconds, r.idle_cpu_ticks, 1000.0 * static_cast<double>(r.idle_cpu_ticks) / static_cast<double>(tick),
                r.idle_wakeups, r.idle_bytes);
    std::printf("program end:                      %s\n", describe_end(r.end).c_str());
    std::printf("screens as expected:              %s\n", screens_ok ? "yes" : "NO");
    std::printf("\ntargets (measured, not enforced):\n");
    if (traced) {
        std::printf("  echoed key: at most 1 write of at most 16 bytes   -> at most %zu write(s), %lld bytes\n",
                    worst_echo_writes, worst_echo_bytes);
    }
    std::printf("  accepted entry after another: at most 1.05 x bound -> %.3f x\n", worst_accepted_ratio);
    std::printf("  no full repaint after the first entry             -> %s\n", repaint_after_first ? "REPAINTED" : "none");
    std::printf("  no measurable CPU while idling                    -> %ld ticks\n", r.idle_cpu_ticks);
    if (r.end) {
        std::printf("  peak memory under 4 MiB                           -> %.2f MiB\n",
                    static_cast<double>(r.max_rss_kib) / 1024.0);
    }
}

bool same_screen(const screen_snapshot& a, const screen_snapshot& b) {
    return a.cells == b.cells && a.cursor_visible == b.cursor_visible && (!a.cursor_visible || a.cursor == b.cursor);
}

// Each step's bytes on the two terminals, beside the least and beside the
// ncurses program drawing the same screens; then the targets.
void print_beside_peers(const run_result& bce, const run_result& no_bce, const run_result& peer,
                        const run_result& peer_no_bce) {
    const auto steps = session();
    std::printf("\nbytes per step, beside the least and a small ncurses program drawing the same screens\n");
    std::printf("%-28s %23s   %23s\n", "", "terminal with bce", "terminal without bce");
    std::printf("%-28s %7s %7s %7s   %7s %7s %7s\n", "step", "program", "least", "ncurses", "program", "least",
                "ncurses");
    double worst_ratio = 0;
    std::string worst_step;
    std::vector<std::string> above_ncurses;
    std::size_t worst_echo = 0;
    bool screens_alike = true;
    for (std::size_t i = 0; i < steps.size() && i < bce.steps.size(); ++i) {
        const step_result& a = bce.steps[i];
        const step_result& b = i < no_bce.steps.size() ? no_bce.steps[i] : step_result{};
        const step_result& p = i < peer.steps.size() ? peer.steps[i] : step_result{};
        const step_result& q = i < peer_no_bce.steps.size() ? peer_no_bce.steps[i] : step_result{};
        const bool alike = same_screen(a.after, b.after) && same_screen(a.after, p.after) && same_screen(a.after, q.after);
        // ncurses' endwin() leaves its cursor on the bottom row.
        const bool cells_alike = a.after.cells == b.after.cells && a.after.cells == p.after.cells &&
                                 a.after.cells == q.after.cells;
        screens_alike = screens_alike && cells_alike;
        std::printf("%-28s %7zu %7zu %7zu   %7zu %7zu %7zu%s\n", steps[i].label.c_str(), a.bytes, a.bound.bytes,
                    p.bytes, b.bytes, b.bound_default.bytes, q.bytes,
                    alike ? "" : cells_alike ? "  (cursor elsewhere)" : "  (SCREENS DIFFER)");
        for (const auto& [mine, least] : {std::pair{a.bytes, a.bound.bytes}, std::pair{b.bytes, b.bound_default.bytes}}) {
            const double ratio = least ? static_cast<double>(mine) / static_cast<double>(least) : mine ? 1e9 : 1;
            if (ratio > worst_ratio) worst_ratio = ratio, worst_step = steps[i].label;
        }
        if (a.bytes > p.bytes || b.bytes > q.bytes) above_ncurses.push_back(steps[i].label);
        if (steps[i].kind == step_kind::echo) worst_echo = std::max({worst_echo, a.bytes, b.bytes});
    }
    std::printf("\nleast: the fewest bytes for the change of screen (update_cost.hpp); at the start and the end it\n"
                "counts too the modes the program switches (autowrap off, the cursor position asked; autowrap on).\n"
                "The two terminals are xterm-256color without its alternate screen, with and without bce.\n\n");
    std::printf("the same cells on all four runs:                   %s\n", screens_alike ? "yes" : "NO");
    std::printf("targets (measured, not enforced):\n");
    std::printf("  every step at most the ncurses figure            -> %s\n",
                above_ncurses.empty() ? "yes" : ("above it: " + above_ncurses.front()).c_str());
    if (above_ncurses.size() > 1) std::printf("                                                      and %zu more\n", above_ncurses.size() - 1);
    std::printf("  every step at most 1.15 x the least              -> worst %.3f x (%s)\n", worst_ratio, worst_step.c_str());
    std::printf("  an ASCII echo at most 3 bytes                    -> at most %zu\n", worst_echo);
    std::printf("  the first screen under 200 bytes with bce        -> %zu\n", bce.steps.empty() ? 0 : bce.steps[0].bytes);
}

options parse(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--exe" && i + 1 < argc) {
            o.exe = argv[++i];
        } else if (a == "--no-strace") {
            o.strace = false;
        } else if (a == "--drive-only") {
            o.drive_only = true;
        } else if (a == "--paste" && i + 1 < argc) {
            o.paste = std::atoi(argv[++i]);
        } else if (a == "--quiet-ms" && i + 1 < argc) {
            o.quiet_ms = std::atoi(argv[++i]);
        } else if (a == "--wrap") {
            while (++i < argc && std::string(argv[i]) != "--") o.wrapper.push_back(argv[i]);
        } else {
            std::fprintf(stderr, "session_bench: unknown argument %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const options o = parse(argc, argv);
    if (o.paste > 0) return run_paste(o);
    if (o.drive_only) {
        const run_result r = run_session(o, program_runner(o, false, "", ""), false);
        bool ok = true;
        for (const auto& s : r.steps) ok = ok && s.screen_ok;
        std::printf("session typed: screens %s, program %s\n", ok ? "as expected" : "NOT as expected",
                    describe_end(r.end).c_str());
        if (!r.end) return 125;
        if (!ok) return 124;
        return r.end->exited ? r.end->code : 128 + r.end->signal;
    }

    const std::string with_bce = bench::make_terminfo(bench::bce::with);
    const std::string without_bce = bench::make_terminfo(bench::bce::without);
    if (with_bce.empty() || without_bce.empty()) {
        std::printf("infocmp or tic failed: the system's xterm-256color entry, with its alternate screen, for both\n");
    }

    run_result plain = run_session(o, program_runner(o, false, "", with_bce), true);
    bool traced = false;
    if (o.strace && access("/usr/bin/strace", X_OK) == 0) {
        char name[] = "/tmp/session_bench_trace_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
            const run_result t = run_session(o, program_runner(o, true, name, with_bce), false);
            add_trace(plain, t, bench::terminal_writes(name));
            unlink(name);
            traced = true;
        }
    } else if (o.strace) {
        std::printf("strace not found: write calls not counted\n");
    }
    print_report(plain, traced);

    const run_result no_bce = run_session(o, program_runner(o, false, "", without_bce), false);
    char screens_file[] = "/tmp/session_bench_screens_XXXXXX";
    const int fd = mkstemp(screens_file);
    if (fd >= 0) close(fd);
    std::vector<screen_snapshot> screens;
    for (const auto& s : plain.steps) screens.push_back(s.after);
    bench::write_screens(screens_file, screens);
    const run_result peer = run_session(o, runner{{o.peer, screens_file}, with_bce}, false, peer_session());
    const run_result peer_no_bce = run_session(o, runner{{o.peer, screens_file}, without_bce}, false, peer_session());
    unlink(screens_file);
    for (const std::string& dir : {with_bce, without_bce}) {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    print_beside_peers(plain, no_bce, peer, peer_no_bce);
    return 0;
}
