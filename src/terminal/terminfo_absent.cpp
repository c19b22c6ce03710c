#include "terminal/terminfo.hpp"

// Built where libtinfo is not to be had (cross builds): no terminal is known
// to erase in its background colour, so every cell is painted.
namespace terminal {

bool erases_in_background(const char*) { return false; }

}  // namespace terminal
