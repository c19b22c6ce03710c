#include "terminal/terminfo.hpp"

// Built where libtinfo is not to be had (cross builds): no terminal is known
// to erase in its background colour, so every cell is painted, and every
// terminal is taken to move its cursor (TERM=dumb aside, which the caller
// tells by its name).
namespace terminal {

terminal_description describe_terminal(const char*) { return {}; }

}  // namespace terminal
