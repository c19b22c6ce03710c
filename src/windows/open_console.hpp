#pragma once
// Taking over the Windows console on standard input and output. This header
// carries no Windows headers, so the program entry needs none.
#include "console/platform.hpp"

namespace windows {

// Checks that standard input and output are consoles and only then takes the
// console over. When they are not, nothing is touched and reason tells why.
console::opened_platform open_console();

// Whether standard input is a console: without arguments the program is the
// interactive calculator in a console and reads entries line by line from
// anything else.
bool standard_input_is_console();

}  // namespace windows
