#pragma once
// An entry when fractions are asked for: P/Q or P:Q, whole numbers, is the
// ratio P divided by Q rounded once to a double; any other entry is read as
// the screen reads it.
#include <string_view>

#include "batch/work_entry.hpp"

namespace batch {

// The digits of P or of Q, leading zeros aside, that a fraction holds.
inline constexpr std::size_t fraction_digits = 19;

worked_entry work_fraction_entry(std::string_view text);

}  // namespace batch
