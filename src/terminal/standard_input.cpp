#include <unistd.h>

#include "terminal/open_terminal.hpp"

namespace terminal {

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) != 0; }

}  // namespace terminal
