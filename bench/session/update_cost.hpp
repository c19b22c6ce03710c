#pragma once
// The fewest bytes that turn one terminal screen into another, in the
// sequences a terminal program can send: the glyphs of the changed cells; the
// cheapest cursor motion to each run of them (an address, a column or row of
// its own, a relative move, carriage return, line feed, backspaces, or the
// unchanged cells before it written again where they have the pen's colours);
// the cheapest attribute change (only the parts that differ, or a reset and
// the parts from there) per change of look; runs of blanks erased (ECH, EL)
// instead of written where that is shorter; or the whole screen erased first
// (ED) in the look of its commonest blank; and at the end the cursor's
// position and visibility.
//
// An erase gives its cells the pen's background where the terminal erases in
// the background colour (terminfo's bce), and the terminal's own colours
// where it does not; the two figures tell what bce is worth.
#include <cstddef>

#include "support/vterm_screen.hpp"

namespace bench {

enum class erase_colour { background, terminal_default };

struct update_cost {
    std::size_t changed_cells = 0;
    std::size_t bytes = 0;  // the least
};

update_cost least_bytes(const test_support::screen_snapshot& before, const test_support::screen_snapshot& after,
                        erase_colour erases);

}  // namespace bench
