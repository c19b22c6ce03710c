#pragma once
// The reference for the extended type: IEEE arithmetic in the 80-bit extended
// format (64-bit significand, 15-bit exponent, subnormals), rounded to nearest,
// ties to even, emulated exactly with MPFR. It stands in for an x87 FPU, so the
// same comparisons run and mean the same on every host, whatever its own long
// double is. Faults are given as the console's error numbers: overflow 6,
// division by zero and invalid divisions 11, other invalid operations 5.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <mpfr.h>

#include "numbers/extended.hpp"

namespace test_support {

struct extended_outcome {
    numbers::extended value;
    std::uint8_t fault = 0;
};

struct double_outcome {
    double value = 0;
    std::uint8_t fault = 0;
};

// x exactly, into `out` of at least 64 bits' precision. An infinity or NaN
// gives the same; an exponent of 0x7FFF with any other significand reads as a
// NaN.
void set_exact(mpfr_ptr out, const numbers::extended& x);

// The extended value of `x`, which must be one: NaN, infinity, zero or a
// value of at most 64 significant bits in the format's range. Any NaN gives
// the quiet NaN with only the top two significand bits set.
numbers::extended extended_of(mpfr_srcptr x);

extended_outcome reference_multiply(const numbers::extended& a, const numbers::extended& b);
extended_outcome reference_divide(const numbers::extended& a, const numbers::extended& b);

// Rounded to a double, to nearest, with subnormals; overflow is fault 6.
double_outcome reference_to_double(const numbers::extended& a);

// To an integral value, to nearest, ties to even (infinities and NaNs as they are).
numbers::extended reference_rounded_to_integer(const numbers::extended& a);

// For a finite non-zero value: the e with 2^e <= |a| < 2^(e+1).
int reference_binary_exponent(const numbers::extended& a);

// |a| rounded to an integral value, when that is finite and below 2^64.
std::optional<std::uint64_t> reference_integer_magnitude(const numbers::extended& a);

// Exact conversions into the format.
numbers::extended reference_from_double(double value);
numbers::extended reference_from_unsigned(std::uint64_t value);
numbers::extended reference_from_signed(std::int64_t value);

// The unordered result for a NaN on either side.
std::partial_ordering reference_order(const numbers::extended& a, const numbers::extended& b);

// "+3fff:8000000000000000": sign, biased exponent and significand, for messages.
std::string describe(const numbers::extended& x);

// The decimal number `text` (as MPFR reads it, such as "-12345e-7") rounded
// to the nearest extended value.
numbers::extended reference_decimal(std::string_view text);

}  // namespace test_support
