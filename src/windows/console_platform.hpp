#pragma once
// The console's platform on a Windows console: keys read as key events, the
// grid written into the console's cells at the top left of its window, and
// the console given back as found on every way out.
#include <windows.h>

#include <atomic>
#include <optional>
#include <string_view>

#include "console/platform.hpp"
#include "windows/cell_writer.hpp"
#include "windows/console_state.hpp"
#include "windows/key_translator.hpp"

namespace windows {

class console_platform final : public console::platform {
public:
    // Takes over the console on these handles, whose state at start is
    // `saved`: keys raw, the end guard in place. Use open_console().
    console_platform(HANDLE input, HANDLE output, const console_state& saved);
    // Gives the console back if end() has not.
    ~console_platform() override;
    console_platform(const console_platform&) = delete;
    console_platform& operator=(const console_platform&) = delete;

    // Where the console's cursor stood in the window at start.
    console::screen_position start_position() override { return start_; }
    console::key read_key() override;
    bool key_waiting() override;
    void show(const console::grid& cells, console::cursor_view cursor) override;
    [[noreturn]] void end(int status) override;

    // The console as found: modes, code pages, cursor appearance and text
    // attributes, the cursor at the console's cursor position, and after the
    // quit the whole window blank in the console's own colours. Only the first
    // call does it; the end guard may call it from another thread.
    void give_back();

private:
    // Reads the events there are (waiting for one when `wait`) and deals with them.
    void take_events(bool wait);
    window_area query_window() const;
    void follow_window();
    void draw(const console::grid& cells);
    void write(const cell_update& update);
    // Blanks in these attributes over rows and columns of the window
    // (0-based, last ones included).
    void fill(int top, int bottom, int left, int right, WORD attributes);
    void clear_beyond_grid();
    void place_cursor(console::cursor_view cursor);
    [[noreturn]] void console_gone(std::string_view why);

    HANDLE in_;
    HANDLE out_;
    console_state saved_;
    std::atomic<bool> taken_{false};
    cell_writer writer_;
    key_translator keys_;
    console::screen_position start_{};
    console::cursor_view last_cursor_{};
    std::optional<bool> cursor_shown_;  // what the console shows, once known
    bool beyond_grid_clear_ = false;    // the window right of and below the grid is blank
};

}  // namespace windows
