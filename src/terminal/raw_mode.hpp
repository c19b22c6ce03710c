#pragma once
// The terminal settings for the program's run: every key byte reaches the
// program at once and unchanged.
#include <termios.h>

namespace terminal {

// The saved settings turned raw: no echo, no line buffering, no signal keys
// (Ctrl+C, Ctrl+Z, Ctrl+\ arrive as 3, 26, 28), no flow control (Ctrl+S and
// Ctrl+Q arrive as 19 and 17), no CR/NL translation either way.
termios raw_settings(const termios& saved);

// Puts the terminal on fd in raw_settings(saved). A terminal that takes only
// part of them is put back to saved, and the answer is false (errno set).
bool set_raw_mode(int fd, const termios& saved);

}  // namespace terminal
