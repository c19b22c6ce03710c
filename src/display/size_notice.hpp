#pragma once
// The notice that stands instead of the grid on a screen too small for it:
// the size needed and the size there is, laid out to fit the screen. Plain
// text lines, shown from the top-left corner; each platform draws them its way.
#include <string>
#include <string_view>
#include <vector>

namespace display {

struct text_size {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const text_size&, const text_size&) = default;
};

// The lines of the notice for a screen of size `has` that needs `needs`: the
// longest wording that fits on one line; when none does, a short wording
// wrapped at blanks (a word wider than the screen is cut), down to the two
// sizes alone on a screen of few rows; never more lines than the screen has
// rows, nor a line wider than it. `screen` names what the player has in the
// longest wording: a terminal, or a web page's window.
std::vector<std::string> size_notice(text_size has, text_size needs, std::string_view screen = "terminal");

}  // namespace display
