#pragma once
// What the terminal's terminfo entry says, as far as the renderer needs it.

namespace terminal {

// True when the terminal named `term` (TERM; null when unset) erases in the
// current background colour (terminfo's bce). False when the name is unset
// or has no entry, so that the renderer paints every cell itself.
bool erases_in_background(const char* term);

}  // namespace terminal
