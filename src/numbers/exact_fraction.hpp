#pragma once
// The quotient of two whole numbers as the nearest double, ties to even: one
// rounding of the exact quotient, in integer arithmetic, the same on every
// platform. So 27/10 is the very double that the text 2.7 stands for.
#include <cstdint>

namespace numbers {

// Precondition: divisor != 0. A zero dividend gives +0.
double nearest_quotient(std::uint64_t dividend, std::uint64_t divisor);

}  // namespace numbers
