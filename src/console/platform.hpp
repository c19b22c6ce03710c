#pragma once
// The console's one seam to the outside world: keys in, screens out, and the end
// of the process. Production uses the terminal; tests use an in-memory fake.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/grid.hpp"

namespace console {

// A key as the line editor sees it: a character code, or 0 with a PC scan code
// for a key that has no character (Left is {0, 75}).
struct key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const key&, const key&) = default;
};

// Where the visible cursor stands and whether it is shown.
struct cursor_view {
    screen_position position;
    bool visible = false;
    friend bool operator==(const cursor_view&, const cursor_view&) = default;
};

class platform {
public:
    virtual ~platform() = default;

    // Where the platform's cursor stands when the program starts.
    virtual screen_position start_position() = 0;

    // Waits, without a time-out, for the next key; keys typed ahead come in order.
    virtual key read_key() = 0;

    // True when read_key() has a key ready without waiting (typed ahead or
    // already on its way), so that a screen the next key changes at once need
    // not be drawn. A platform that cannot tell says no.
    virtual bool key_waiting() { return false; }

    // Makes the screen show these cells and this cursor.
    virtual void show(const grid& cells, cursor_view cursor) = 0;

    // Gives the platform back its own cursor appearance and handling and ends
    // the process with this status. Never returns.
    [[noreturn]] virtual void end(int status) = 0;

    // As end(), right after the console has written a run-time error report,
    // which the platform leaves in sight with what follows kept off its line.
    [[noreturn]] virtual void end_after_report(int status) {
        end(status);
        std::abort();  // end() never returns
    }
};

// A platform taken over on standard input and output, or why there is none.
using platform_pointer = std::unique_ptr<platform>;
struct opened_platform {
    platform_pointer platform;  // null when not possible
    std::string reason;         // one line, without newline
};

}  // namespace console
