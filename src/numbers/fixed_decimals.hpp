#pragma once
// A double written in fixed notation with a given count of decimals, from the
// exact binary value the double is: rounded once, half away from zero, with
// integer arithmetic only, so that every platform writes the same digits
// (a C library's printf need not round exactly, and not all of them do).
#include <string>

namespace numbers {

inline constexpr int most_fixed_decimals = 9;

// "-" for a value below zero that does not round to zero (which reads
// "0.000" whatever its sign, as a sign there would tell nothing the digits
// can stand by), the integer digits without leading zeros, and for
// decimals > 0 a point and exactly that many decimals. Precondition: value finite with |value| < 2^32,
// 0 <= decimals <= most_fixed_decimals.
std::string fixed_decimals(double value, int decimals);

}  // namespace numbers
