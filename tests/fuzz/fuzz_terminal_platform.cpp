// The terminal platform's key path on arbitrary bytes: typed into its input
// descriptor in arbitrary reads, with quiet times, they must come out of
// read_key() as exactly the keys that the key decoder alone gives for the same
// bytes, in order; and each screen shown of the keys so far must reach the
// output descriptor, by the time the platform next reads a key, as bytes that
// make a real terminal emulator (libvterm) show that screen: every glyph in
// its colours as the colour depth sends them, and the cursor. The pipes and
// the emulator serve every run, emptied and reset in between; only the
// cells that the emulator or the screen changed since the last check can
// differ from it, and only they are compared.
//
// Input: byte 0 chooses the glyph set (and with it the input encoding) and
// the colour depth; then events, each a control byte: low two bits 0 or 1
// type the next ((control >> 2) + 1) bytes, times 97 when bit 0 is set (4352
// bytes in all at most, the rest given but not typed); 2 shows the screen (3 times
// at most: drawing a whole frame is much of a run's time); 3 lets the
// terminal fall quiet. Bit 2 of byte 0 makes the quiet time a real wait of a
// millisecond, once a run; else it is no wait, 4 times a run at most.
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/grid.hpp"
#include "display/glyphs.hpp"
#include "display/key_decoder.hpp"
#include "screen_match.hpp"
#include "support/vterm_screen.hpp"
#include "terminal/renderer.hpp"
#include "terminal/terminal_platform.hpp"

namespace {

[[noreturn]] void fail(const char* what, int row = 0, int column = 0) {
    std::fprintf(stderr, "terminal platform: %s (row %d, column %d)\n", what, row, column);
    std::abort();
}

constexpr int most_shows = 3;
// The bytes typed in a run, at most: every byte goes through two decoders
// (the platform's and the reference), which makes the long inputs the slow
// ones. More than the platform's 4 kB read, so that a paste still reaches it
// in more than one read and a sequence can be cut between two.
constexpr std::size_t most_typed = 4096 + 256;

// A pipe roomy enough that neither side ever waits on the other, made once
// and emptied for every run: a new one costs more than most runs.
struct channel {
    int read_end = -1;
    int write_end = -1;
    channel() {
        int fds[2];
        if (pipe(fds) != 0) fail("no pipe");
        read_end = fds[0];
        write_end = fds[1];
        // A whole frame in true colour is more than a pipe's usual 64 kB.
        if (fcntl(write_end, F_SETPIPE_SZ, 1 << 20) < 0) fail("pipe not enlarged");
        fcntl(read_end, F_SETFL, fcntl(read_end, F_GETFL) | O_NONBLOCK);
    }
    ~channel() {
        close(read_end);
        close(write_end);
    }
    channel(const channel&) = delete;
    channel& operator=(const channel&) = delete;

    void put(std::string_view bytes) const {
        if (write(write_end, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("input not taken");
    }
    // Everything waiting, into bytes (its room kept from run to run).
    void take(std::string& bytes) const {
        bytes.clear();
        char buffer[65536];
        ssize_t n = 0;
        while ((n = read(read_end, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    }
};

// The signals the fuzzer (and the sanitizers) handle, with their actions, to
// put back over the platform's handlers. Those left at their default the
// platform's handlers may keep: they too end the process as the signal does.
struct fuzzer_handlers {
    std::array<struct sigaction, NSIG> actions{};
    std::vector<int> handled;
    fuzzer_handlers() {
        for (int s = 1; s < NSIG; ++s) {
            struct sigaction& action = actions[static_cast<std::size_t>(s)];
            if (sigaction(s, nullptr, &action) == 0 && action.sa_handler != SIG_DFL) handled.push_back(s);
        }
    }
    void put_back() const {
        for (const int s : handled) sigaction(s, &actions[static_cast<std::size_t>(s)], nullptr);
    }
};

// The keys so far as a screen: one cell each, its code the key's character
// (or scan code), written round the first 24 rows as on a ring, so that a
// show draws anew only the cells of the keys since the last, as the
// console's screens mostly change. The attribute, made of the character and
// scan code, is the first key's of each run of cells: a screen whose every
// cell has a new look costs the renderer a change of pen per cell, most of a
// run's time, and pens are the renderer target's concern. The runs' lengths
// come from the keys too, so runs of one cell still occur. The cursor stands
// after the last key, or, once the ring has been round, every other time on
// the 25th row, which the smallest terminal has not.
console::grid screen_of(const std::vector<console::key>& keys, console::cursor_view& cursor) {
    console::grid g{};
    constexpr std::size_t cells = (console::screen_rows - 1) * console::screen_columns;
    std::uint8_t attribute = 0;
    std::size_t run_left = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const console::key k = keys[i];
        if (run_left == 0) {
            attribute = static_cast<std::uint8_t>(k.code * 7 + k.scan);
            run_left = 1 + ((k.code ^ k.scan) & 31u);
        }
        --run_left;
        const std::size_t at = i % cells;
        g[at / console::screen_columns][at % console::screen_columns] = {k.code != 0 ? k.code : k.scan, attribute};
    }
    const bool below = keys.size() >= cells && keys.size() % 2 == 0;
    const auto at = static_cast<int>(below ? cells : keys.size() % cells);
    cursor = {{1 + at / console::screen_columns, 1 + at % console::screen_columns}, keys.size() % 3 != 0};
    return g;
}

// The screen shown, read through the emulator: the cells the emulator or
// the grid changed since the last check, and the cursor.
void check(test_support::vterm_screen& term, const console::grid& g, const console::grid* last,
           console::cursor_view cursor, const fuzz::expected_looks& looks) {
    // Pipes have no size: the platform takes the smallest terminal, 24 rows.
    if (const auto wrong = fuzz::compare_changed(term, g, last, term.rows(), looks)) {
        fail(wrong->what, wrong->row, wrong->column);
    }
    const bool on_screen = cursor.position.row <= term.rows();
    if (term.cursor_visible() != (cursor.visible && on_screen)) fail("cursor shown or hidden wrongly");
    if (cursor.visible && on_screen && term.cursor() != cursor.position) fail("cursor position");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The quiet time after an unfinished sequence: none, which the platform
    // takes as soon as no byte waits to be read, or a real millisecond's
    // wait (its own would cost 50 ms), which a run has only once.
    const bool real_wait = (data[0] & 4) != 0;
    const std::chrono::milliseconds quiet_time{real_wait ? 1 : 0};
    const int most_quiet_times = real_wait ? 1 : 4;
    terminal::render_style style;
    style.glyphs = (data[0] & 1) ? display::glyph_set::ascii : display::glyph_set::unicode;
    style.colours = (data[0] & 2) ? terminal::colour_depth::true_colour : terminal::colour_depth::sixteen;
    const auto encoding = style.glyphs == display::glyph_set::unicode ? display::input_encoding::utf8
                                                                      : display::input_encoding::latin1;

    static const channel input;
    static const channel output;
    static std::string taken;
    input.take(taken);  // what an earlier run left unread
    output.take(taken);
    const std::optional<terminal::wake_pipe> wake = terminal::make_wake_pipe();
    if (!wake) fail("no signal pipe");
    // The fuzzer's handlers stay: its SIGALRM finds hangs, and its crash
    // handlers keep the input that brought the process down. Its timer rings
    // every few seconds, to whichever thread does not block it (the fuzzer
    // has more than one), and a ring that found the platform's handler would
    // end the process as an alarm, with no input kept: so the timer is held
    // while the platform's handlers are in place.
    static const fuzzer_handlers handlers;
    const itimerval held{};
    itimerval fuzzer_timer{};
    setitimer(ITIMER_REAL, &held, &fuzzer_timer);
    terminal::terminal_platform platform(input.read_end, output.write_end, termios{}, style, *wake, quiet_time);
    handlers.put_back();
    setitimer(ITIMER_REAL, &fuzzer_timer, nullptr);
    display::key_decoder reference(encoding);

    // A pipe is no terminal, so the platform is not taken over: the emulator
    // starts where taking over would have put it.
    // One emulator for every run, reset to new: making one costs more than most runs.
    static test_support::vterm_screen term(terminal::smallest_size.rows, terminal::smallest_size.columns);
    term.reset(terminal::smallest_size.rows, terminal::smallest_size.columns);
    term.feed(terminal::renderer(style, terminal::smallest_size).start());

    // A screen shown goes out before the platform next waits for a key: it
    // is checked once read_key() has been asked.
    struct shown_screen {
        console::grid cells;
        console::cursor_view cursor;
    };
    std::optional<shown_screen> unchecked;
    // The screen as last checked, once there is one.
    std::optional<console::grid> checked;
    const fuzz::expected_looks& looks = fuzz::looks_for(style.glyphs, style.colours);
    static std::vector<console::key> keys;  // its room kept from run to run
    keys.clear();
    const auto read_keys = [&] {
        while (const auto want = reference.next()) {
            if (platform.read_key() != *want) fail("a key other than the decoder's");
            keys.push_back(*want);
            if (unchecked) {
                output.take(taken);
                term.feed(taken);
                check(term, unchecked->cells, checked ? &*checked : nullptr, unchecked->cursor, looks);
                checked = unchecked->cells;
                unchecked.reset();
            }
        }
    };

    int quiet_times = 0;
    int shows = 0;
    std::size_t typed = 0;
    for (std::size_t at = 1; at < size;) {
        const std::uint8_t control = data[at++];
        switch (control & 3) {
            case 2: {
                if (++shows > most_shows) break;
                console::cursor_view cursor;
                const console::grid g = screen_of(keys, cursor);
                platform.show(g, cursor);
                unchecked = shown_screen{g, cursor};
                break;
            }
            case 3: {
                // Only a quiet time that gives keys can be seen from here:
                // one that only drops bytes would leave the platform's
                // decoder unasked, and so not timed out.
                if (quiet_times == most_quiet_times) break;
                display::key_decoder timed_out = reference;
                timed_out.time_out();
                if (!timed_out.next()) break;
                ++quiet_times;
                reference.time_out();
                read_keys();
                break;
            }
            default: {
                const std::size_t wanted = ((control >> 2) + 1u) * ((control & 1) ? 97u : 1u);
                const std::size_t given = std::min(wanted, size - at);
                const std::size_t n = std::min(given, most_typed - typed);
                const std::string_view bytes(reinterpret_cast<const char*>(data + at), n);
                at += given;
                typed += n;
                if (n == 0) break;
                input.put(bytes);
                reference.feed(bytes);
                read_keys();
            }
        }
    }
    // A last screen still unchecked: one more key, where it cannot join a
    // sequence, sends it.
    if (unchecked && !reference.waiting()) {
        input.put("a");
        reference.feed("a");
        read_keys();
    }
    return 0;
}
