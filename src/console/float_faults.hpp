#pragma once
// Faults of double arithmetic, read from the floating-point status flags after
// a step and classified by the kind of step into error numbers 5, 6 and 11.
#include <cstdint>

#include "console/float_error.hpp"

namespace console {

enum class float_step {
    arithmetic,  // any step but the two below, comparisons included
    division,
    conversion,  // to a 16-bit or 32-bit integer
};

// The error number for the live faults in `flags` (a set of FE_* bits), or 0.
std::uint8_t float_fault_number(int flags, float_step kind);

// Clears the status flags before a step.
void clear_float_status();

// Reads the flags a step left, records its fault (first one wins) and clears them.
void note_float_status(pending_float_error& pending, float_step kind);

}  // namespace console
