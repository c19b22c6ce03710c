#pragma once
// The console's platform on a real terminal: raw keyboard input, the grid
// drawn with control sequences, and the terminal given back on every way out.
#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.hpp"
#include "display/key_decoder.hpp"
#include "terminal/renderer.hpp"
#include "terminal/signal_relay.hpp"

namespace terminal {

class terminal_platform final : public console::platform {
public:
    // The terminal on input_fd/output_fd, whose settings at start are saved,
    // with the signal handlers in place. Use open_terminal().
    // `escape_wait` is how long the terminal must stay quiet after a lone Esc
    // (or the start of a sequence) before it counts as typed: the key
    // decoder's time, or less where the keys come from a program.
    terminal_platform(int input_fd, int output_fd, const termios& saved, render_style style, wake_pipe pipe,
                      std::chrono::milliseconds escape_wait = std::chrono::milliseconds(display::key_decoder::escape_wait_ms));
    // Gives the terminal back if end() has not.
    ~terminal_platform() override;

    // Raw mode on and the program's screen mode: false, with the terminal as
    // found and errno set, when the terminal does not take raw mode.
    bool take_over();
    terminal_platform(const terminal_platform&) = delete;
    terminal_platform& operator=(const terminal_platform&) = delete;

    // Asks the terminal (CSI 6n) and waits a short time for the answer; row 1
    // column 1 when none comes. Keys that arrive meanwhile are kept.
    console::screen_position start_position() override;
    console::key read_key() override;
    // Takes in the keys the terminal has sent so far, without waiting.
    bool key_waiting() override;
    // The bytes for the screen go out before the next wait for a key.
    void show(const console::grid& cells, console::cursor_view cursor) override;
    [[noreturn]] void end(int status) override;
    [[noreturn]] void end_after_report(int status) override;

private:
    // Waits up to timeout_ms (-1: no limit) for input or a signal and deals with it.
    void pump(int timeout_ms);
    void handle(const pending_signals& signals);
    bool enter();
    // how: the terminal is given back for a stop or a signal, or at the
    // program's end (after a report, or not).
    enum class hand_back { for_now, at_end, after_report };
    void give_back(hand_back how = hand_back::for_now);
    void flush();
    void repaint();
    void present(const console::grid& cells, console::cursor_view cursor);
    void send(std::string_view bytes);
    [[noreturn]] void terminal_gone(std::string_view why);
    terminal_size query_size() const;

    int in_;
    int out_;
    termios saved_;
    bool raw_ = false;
    renderer renderer_;
    display::key_decoder decoder_;
    signal_relay signals_;
    std::chrono::milliseconds escape_wait_;
    std::chrono::steady_clock::time_point escape_deadline_{};
    std::optional<console::screen_position> start_;
    console::cursor_view last_cursor_{};
    std::string unsent_;  // a present not yet written
    std::optional<renderer::terminal_state> before_unsent_;  // the terminal's, before it
};

}  // namespace terminal
