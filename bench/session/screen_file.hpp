#pragma once
// Screens written to a file for the ncurses peer of the session benchmark to
// draw: per screen a line "screen rows columns cursor_row cursor_column
// visible", then a line per cell "fg bg blink text" (colours as palette
// indices, -1 for the terminal's own; the text as UTF-8).
#include <string>
#include <vector>

#include "support/vterm_screen.hpp"

namespace bench {

void write_screens(const std::string& file, const std::vector<test_support::screen_snapshot>& screens);

}  // namespace bench
