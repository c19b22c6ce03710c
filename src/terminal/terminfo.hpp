#pragma once
// What the terminal's terminfo entry says, as far as the program needs it.

namespace terminal {

struct terminal_description {
    // The terminal erases in the current background colour (terminfo's bce),
    // so that the renderer need not paint every blank cell itself.
    bool erases_in_background = false;
    // The terminal can put its cursor anywhere (cup): without that there is
    // no full screen. A terminal without an entry is taken to, as the
    // renderer's sequences are those every terminal emulator knows.
    bool moves_cursor = true;
};

// The entry for the terminal named `term` (TERM; null when unset). Unset, or
// without an entry: the defaults above. Reading an entry takes more stack
// than the rest of the program together, so it is read on a thread of its
// own with a roomy stack: a small stack limit does not end the program.
terminal_description describe_terminal(const char* term);

}  // namespace terminal
