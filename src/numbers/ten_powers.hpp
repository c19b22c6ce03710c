#pragma once
// Decimal scaling in extended precision, shared by number reading and field output.
#include <array>
#include <cstdint>

#include "numbers/extended.hpp"

namespace numbers {

struct ten_powers {
    std::array<std::uint32_t, 8> exact;  // 10^0 .. 10^7
    std::array<extended, 10> binary;     // 10^(8*2^i), i = 0..9: 10^8 .. 10^4096, nearest extended
    extended e18;                        // 10^18, exact
};
const ten_powers& ten_power_table();

// x * 10^n in extended precision, for |n| < 12288. Each product is rounded.
extended scale10(const extended& x, int n, pending_float_error& faults);

// 10^n for 0 <= n < 12288, the very value scale10(1, n) gives: for n up to
// 360 (every power the doubles need with 18 digits) from a table that scale10
// filled once, beyond that from scale10 itself.
extended power_of_ten(int n, pending_float_error& faults);

}  // namespace numbers
