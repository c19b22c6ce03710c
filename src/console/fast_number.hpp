#pragma once
// A shortcut of the number reader for the common case: M x 10^k with a small
// k, M the (up to 18) significant digits. It gives the very extended value of
// the general path (the power of ten from scale10, then one correctly rounded
// product or quotient) and declines whenever it cannot be sure.
#include <cstdint>

#include "console/extended.hpp"

namespace console {

// m * 10^k as the general path rounds it, for 1 <= m < 10^18 and
// -27 <= k <= 27 (where 10^|k| is exact). +0, which no such m gives, where it
// declines: outside that reach, and for the rare quotient that lies too near
// a rounding half to tell fast.
extended fast_decimal_value(std::uint64_t m, int k);

}  // namespace console
