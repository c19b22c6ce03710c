#pragma once
// The benchmark's terminals: the terminfo entry of xterm-256color compiled
// anew into a directory of its own (for TERMINFO) without the alternate
// screen, which the program does not use and ncurses would otherwise switch
// to, and with or without bce, so that both programs see the same terminal
// but for whether it erases in the background colour. Needs infocmp and tic
// (Debian's ncurses-bin).
#include <string>

namespace bench {

enum class bce { with, without };

// The directory, or "" when the entry could not be made.
std::string make_terminfo(bce erases);

}  // namespace bench
