#include "terminal/terminfo.hpp"

// ncurses' low-level terminfo interface (libtinfo). Its header defines a
// macro for every capability name, so it comes last and alone.
#include <curses.h>
#include <term.h>

namespace terminal {

bool erases_in_background(const char* term) {
    if (term == nullptr || *term == '\0') return false;
    int error = 0;
    // -1: no file descriptor; the entry alone is read, no size asked.
    if (setupterm(term, -1, &error) != OK) return false;
    const int bce = tigetflag("bce");
    del_curterm(cur_term);
    return bce > 0;
}

}  // namespace terminal
