/*
 * Pipes infocmp's listing through sed, which cuts out the unwanted capabilities, into tic, which
 * compiles the rest into a fresh temporary directory.
 */
#include "session/terminfo_variant.hpp"

#include <cstdlib>

namespace bench {

std::string make_terminfo(bce erases) {
    // A writable array, since mkdtemp replaces the X's in place.
    char name[] = "/tmp/session_bench_terminfo_XXXXXX";
    if (mkdtemp(name) == nullptr) return "";
    const std::string dir = name;
    std::string edit = "sed -e 's/smcup=[^,]*, *//' -e 's/rmcup=[^,]*, *//'";
    if (erases == bce::without) edit += " -e 's/\\<bce, *//'";
    const std::string command =
        "infocmp -x xterm-256color | " + edit + " | tic -x -o '" + dir + "' - >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    return dir;
}

}  // namespace bench
