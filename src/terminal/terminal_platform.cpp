/*
 * Runs the program's screen and keyboard on a raw terminal, from taking it over to giving it back.
 * Frames gather in unsent_ and go out when the program next waits for a key; one poll loop feeds
 * input bytes to the decoder and answers relayed signals, which may give the terminal back, stop
 * the process and repaint. The raw_ flag says whether there is anything to give back. The restore
 * bytes held for the signal handlers are renewed with each frame, so they match the renderer's
 * latest state.
 */
#include "terminal/terminal_platform.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/program_name.hpp"
#include "terminal/raw_mode.hpp"

namespace terminal {
namespace {

using clock = std::chrono::steady_clock;

// The longest start_position() waits for a cursor report; a terminal that never answers costs this
// once.
constexpr auto answer_wait = std::chrono::milliseconds(300);

// Writes everything; false when the terminal no longer takes bytes.
bool write_all(int fd, std::string_view bytes) {
    // A short write keeps the remainder for the next round. The result of poll needs no check,
    // because the next write reports any error.
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

// Rounds down, so 0.9 ms left counts as 0, which callers take as expired. A past time also gives
// 0, not a negative number that poll would take as no limit.
int milliseconds_until(clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

terminal_platform::terminal_platform(int input_fd, int output_fd, const termios& saved, render_style style,
                                     wake_pipe pipe, std::chrono::milliseconds escape_wait)
    : in_(input_fd),
      out_(output_fd),
      saved_(saved),
      renderer_(style, {}),
      decoder_(style.glyphs == display::glyph_set::unicode ? display::input_encoding::utf8
                                                           : display::input_encoding::latin1),
      signals_(pipe, input_fd, output_fd, saved),
      escape_wait_(escape_wait) {
    // The renderer starts at the default size, since the descriptors must be set before the real
    // one can be asked for.
    renderer_.resize(query_size());
}

bool terminal_platform::take_over() { return enter(); }

// Does nothing after an earlier give-back. The members still exist here, so the relay can be
// disarmed.
terminal_platform::~terminal_platform() { give_back(); }

terminal_size terminal_platform::query_size() const {
    winsize w{};
    if (ioctl(out_, TIOCGWINSZ, &w) != 0 && ioctl(in_, TIOCGWINSZ, &w) != 0) return smallest_size;
    if (w.ws_row == 0 || w.ws_col == 0) return smallest_size;  // a terminal that does not say
    return {w.ws_row, w.ws_col};
}

bool terminal_platform::enter() {
    // Restore bytes and arming come before raw mode: an ending signal just after the switch then
    // finds everything ready.
    signals_.set_restore_bytes(renderer_.finish());
    signals_.arm();
    if (!set_raw_mode(in_, saved_)) {
        signals_.disarm();
        return false;
    }
    // Set before sending: if the send fails, terminal_gone() relies on it to restore the settings.
    raw_ = true;
    send(renderer_.start());
    return true;
}

void terminal_platform::give_back(hand_back how) {
    if (!raw_) return;
    // Cleared first, so a second call returns at once.
    raw_ = false;
    std::string bytes;
    if (how == hand_back::for_now) {
        bytes = std::move(unsent_) + renderer_.finish();
    } else if (renderer_.finish_erases()) {
        // A screen about to be erased need not be drawn first.
        bytes = renderer::erase_and_finish(before_unsent_ ? *before_unsent_ : renderer_.state());
    } else {
        bytes = std::move(unsent_) + renderer_.finish_program(how == hand_back::after_report);
    }
    // A moved-from string has no certain value, and the erase path above leaves the frames in
    // place.
    unsent_.clear();
    before_unsent_.reset();
    // A failed write is passed over, so that the settings are still restored.
    write_all(out_, bytes);
    tcsetattr(in_, TCSADRAIN, &saved_);
    // Only now: an ending signal that comes in the middle still gives back.
    signals_.disarm();
}

void terminal_platform::flush() {
    if (unsent_.empty()) return;
    // Taken out before sending: if the send fails, give_back() must not write the same frames
    // again.
    const std::string bytes = std::move(unsent_);
    unsent_.clear();
    before_unsent_.reset();
    send(bytes);
}

void terminal_platform::send(std::string_view bytes) {
    if (!write_all(out_, bytes)) terminal_gone("the terminal has gone: it takes no more output");
}

void terminal_platform::terminal_gone(std::string_view why) {
    // The terminal comes back first, so the message is printed under its normal settings.
    give_back();
    write_all(STDERR_FILENO, console::program_message(why));
    std::_Exit(1);
}

void terminal_platform::present(const console::grid& cells, console::cursor_view cursor) {
    const std::string frame = renderer_.present(cells, cursor);
    // The restore bytes follow the frame's cursor before any of it is sent.
    signals_.set_restore_bytes(renderer_.finish());
    send(frame);
}

void terminal_platform::repaint() {
    renderer_.invalidate();
    unsent_.clear();  // the repaint draws it all anew
    before_unsent_.reset();
    // Before the first frame there is no grid, and nothing is drawn.
    if (renderer_.has_grid()) present(renderer_.grid(), last_cursor_);
}

void terminal_platform::handle(const pending_signals& signals) {
    if (signals.stop) {
        give_back();
        signal_relay::stop_self();
        // Continued: answered by the repaint below.
    }
    if (signals.stop || signals.resume || signals.resize) {
        // After any stop, even one from outside, the shell may have changed
        // the settings and the screen.
        if ((signals.stop || signals.resume) && !enter()) {
            terminal_gone(std::string("cannot put the terminal in raw mode again: ") + std::strerror(errno));
        }
        // The size is asked for again even after a plain stop, and before the repaint, which must
        // fit it.
        renderer_.resize(query_size());
        repaint();
    }
}

// Waits once, at most timeout_ms (-1 for no limit), and may return without a key, so callers loop
// or check again.
void terminal_platform::pump(int timeout_ms) {
    pollfd fds[2] = {{in_, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return;
        terminal_gone("cannot wait for keys");
    }
    if (fds[1].revents & POLLIN) handle(signals_.take());
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        char bytes[4096];
        const ssize_t n = read(in_, bytes, sizeof bytes);
        if (n > 0) {
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
            // Each batch of bytes moves the deadline on, so a sequence arriving in pieces is not
            // cut short.
            escape_deadline_ = clock::now() + escape_wait_;
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            terminal_gone("end of input: the terminal has gone");
        }
    }
}

console::screen_position terminal_platform::start_position() {
    // The terminal is asked only once; later calls get the first answer, even if it was the
    // fallback of 1, 1.
    if (start_) return *start_;
    decoder_.expect_position_report();
    send("\x1b[6n");
    const auto deadline = clock::now() + answer_wait;
    std::optional<console::screen_position> report;
    while (!(report = decoder_.take_position_report())) {
        const int left = milliseconds_until(deadline);
        if (left == 0) break;
        pump(left);
    }
    console::screen_position p{1, 1};
    if (report) {
        // The terminal may be larger than the grid: a report of row 40 becomes the grid's last
        // row.
        p.row = std::clamp(report->row, 1, console::screen_rows);
        p.column = std::clamp(report->column, 1, console::screen_columns);
    }
    start_ = p;
    return p;
}

console::key terminal_platform::read_key() {
    flush();
    for (;;) {
        if (auto k = decoder_.next()) return *k;
        int timeout = -1;  // nothing pending: sleep until a key or a signal
        if (decoder_.waiting()) {
            // With an escape wait of 50 ms and the last bytes 20 ms ago, this sleeps 30 ms more.
            timeout = milliseconds_until(escape_deadline_);
            if (timeout == 0) {
                // Bytes that came while the program was busy belong to the
                // sequence: the terminal has fallen quiet only if none did.
                const auto deadline = escape_deadline_;
                pump(0);
                if (escape_deadline_ == deadline) decoder_.time_out();
                continue;
            }
        }
        pump(timeout);
    }
}

bool terminal_platform::key_waiting() {
    if (decoder_.has_key()) return true;
    // A look without waiting, which also answers signals while the program is busy.
    pump(0);
    return decoder_.has_key();
}

void terminal_platform::show(const console::grid& cells, console::cursor_view cursor) {
    last_cursor_ = cursor;
    // Only the first unsent frame records this state: it is what the terminal really has if the
    // frames are dropped.
    if (unsent_.empty()) before_unsent_ = renderer_.state();
    // Appended, not replaced: each frame holds only the changes from the one before.
    unsent_ += renderer_.present(cells, cursor);
    // The restore bytes follow the frame's cursor before any of it is sent.
    signals_.set_restore_bytes(renderer_.finish());
}

void terminal_platform::end(int status) {
    // Called outright because std::exit does not destroy objects on the stack.
    give_back(hand_back::at_end);
    std::exit(status);
}

void terminal_platform::end_after_report(int status) {
    give_back(hand_back::after_report);
    std::exit(status);
}

}  // namespace terminal
