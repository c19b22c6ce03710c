#pragma once
// The console's platform in a web page: the page's key events read as the
// bytes a terminal would send for them (so both platforms give the editor the
// same keys), and the grid handed to the page cell by cell.
#include <optional>

#include "console/platform.hpp"
#include "display/key_decoder.hpp"
#include "display/shown_grid.hpp"
#include "web/entry_watch.hpp"

namespace web {

class web_platform final : public console::platform {
public:
    // The page starts blank: the cursor stands top left.
    console::screen_position start_position() override { return {1, 1}; }
    console::key read_key() override;
    bool key_waiting() override;
    void show(const console::grid& cells, console::cursor_view cursor) override;
    // Leaves the final screen on the page, which offers to start again.
    [[noreturn]] void end(int status) override;
    // As end(), with the run-time error report told beside the final screen.
    [[noreturn]] void end_after_report(int status) override;

private:
    // Takes what the page holds: keys into the decoder, a new size for the notice.
    void take_input();

    display::key_decoder decoder_{display::input_encoding::utf8};
    std::optional<console::key> ahead_;
    display::shown_grid shown_;
    console::cursor_view cursor_;
    entry_watch entry_;
    bool notice_ = false;
};

}  // namespace web
