#pragma once
// An in-memory platform for tests: keys come from a script, every screen the
// console shows is recorded, and the end of the program is an exception, so a
// test never exits the process and never waits for a key that will not come.
//
//   test_support::fake_platform io;           // cursor at (1, 1) at start
//   io.type("2.7");  io.press(test_support::keys::enter);
//   console::console con(io);
//   ...
//   try { con.end_program(); } catch (const test_support::program_ended& e) { e.status ... }
//   io.row_text(3), io.last().cursor, io.presents()
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"

namespace test_support {

// Thrown by end(status): the program has ended with this exit status.
struct program_ended {
    int status;
};

// Thrown by read_key() when the script has no key left. Deliberately not an
// std::exception, so no handler for those in the code under test can take it.
struct keys_exhausted {};

// Keys as the terminal delivers them.
namespace keys {
inline constexpr console::key enter{13, 28};
inline constexpr console::key backspace{8, 14};
inline constexpr console::key escape{27, 1};
inline constexpr console::key left{0, 75};
inline constexpr console::key f1{0, 59};
}  // namespace keys

// One show: the cells and the cursor as the platform was asked to show them.
struct frame {
    console::grid cells;
    console::cursor_view cursor;
};

class fake_platform final : public console::platform {
public:
    explicit fake_platform(console::screen_position start = {1, 1}) : start_(start) {}

    // Appends keys to the script: each byte of `text` as its character code
    // (scan code 0), or one key as given.
    void type(std::string_view text);
    void press(console::key k);
    [[nodiscard]] std::size_t keys_left() const { return script_.size(); }
    // From now on key_waiting() tells whether scripted keys are left, as a
    // terminal does for a paste; otherwise it says no, as if typed slowly.
    void report_waiting_keys(bool on) { report_waiting_ = on; }

    // Every show so far, oldest first. last() requires at least one.
    [[nodiscard]] const std::vector<frame>& frames() const { return frames_; }
    [[nodiscard]] std::size_t presents() const { return frames_.size(); }
    [[nodiscard]] const frame& last() const;
    // The 80 character codes of a row (1..25) of the last screen shown.
    [[nodiscard]] std::string row_text(int row) const;
    // The status end() was called with, or -1 while the program runs.
    [[nodiscard]] int end_status() const { return end_status_; }

    console::screen_position start_position() override { return start_; }
    console::key read_key() override;
    bool key_waiting() override { return report_waiting_ && !script_.empty(); }
    void show(const console::grid& cells, console::cursor_view cursor) override;
    [[noreturn]] void end(int status) override;

private:
    console::screen_position start_;
    std::deque<console::key> script_;
    std::vector<frame> frames_;
    int end_status_ = -1;
    bool report_waiting_ = false;
};

}  // namespace test_support
