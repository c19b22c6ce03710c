#pragma once
// Taking over the terminal on standard input and output. This header carries no
// terminal headers, so the program entry needs none.
#include "console/platform.hpp"

namespace terminal {

// Checks that standard input and output are terminals and only then takes the
// terminal over. When they are not, nothing is touched and reason tells why.
// The glyphs follow the locale (LC_ALL, LC_CTYPE, LANG) and the colours
// COLORTERM.
console::opened_platform open_terminal();

// Whether standard input is a terminal: without arguments the program is the
// interactive calculator on a terminal and reads entries line by line from
// anything else.
bool standard_input_is_terminal();

}  // namespace terminal
