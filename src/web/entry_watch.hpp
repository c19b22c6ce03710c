#pragma once
// What the player entered, followed from the keys the page hands the program,
// so that the page can tell a listener what became of each entry: a result, a
// refusal or the end. Only the web page needs this; the screen itself is the
// console's.
#include <optional>
#include <string>

#include "console/platform.hpp"

namespace web {

enum class entry_outcome { result, refused, end };

struct taken_entry {
    std::string text;  // as echoed on the screen, in UTF-8
    entry_outcome outcome = entry_outcome::result;
    friend bool operator==(const taken_entry&, const taken_entry&) = default;
};

// Follows the line as the editor keeps it: a character key adds its code
// (up to the line's capacity), Backspace and Left take one back, Esc clears.
class entry_watch {
public:
    // The entry this key completes (Enter), or none.
    std::optional<taken_entry> note(console::key k);

private:
    std::string codes_;
};

// The text of these codes as the screen shows them, in UTF-8.
std::string screen_text(const std::string& codes);

}  // namespace web
