#pragma once
// The fewest bytes that turn one terminal screen into another, counted in the
// sequences the renderer writes: the glyphs of the changed cells; one cursor
// address (ESC [ row ; column H) per run of changed cells that does not start
// where the cursor stands, unless the unchanged cells before it are cheaper to
// write again (they must have the pen's colours); one attribute change
// (ESC [ ... m, only the parts that differ) per change of colour along the way;
// and at the end the cursor's position and visibility.
#include <cstddef>

#include "support/vterm_screen.hpp"

namespace bench {

struct update_cost {
    std::size_t changed_cells = 0;
    std::size_t runs = 0;  // runs that need a cursor address
    std::size_t attribute_changes = 0;
    std::size_t bytes = 0;  // the lower bound
};

update_cost lower_bound(const test_support::screen_snapshot& before, const test_support::screen_snapshot& after);

}  // namespace bench
