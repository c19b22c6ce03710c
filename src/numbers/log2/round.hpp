#pragma once
// Step 5 of the logarithm: the double nearest to magnitude * 2^-point, when the
// error bound allows only one answer.
//
// Why it is right: of the magnitude's bits, the top 53 are the candidate
// significand and the rest, the remainder, decide the rounding against half a
// unit. The exact value lies within `error` of the magnitude; it rounds the
// same way as the magnitude unless the remainder is within `error` of the half
// (a value pushed below the candidate's bottom or past its top by the error
// still rounds to the same double, as the error is far below half a unit).
// Otherwise the answer is left undecided and a wider pass must decide. It can
// never be an exact tie: log2 x is irrational whenever x is not a power of two.
#include <cstddef>
#include <cstdint>

#include "numbers/double_bits.hpp"
#include "numbers/log2/wide.hpp"

namespace numbers::log2_steps {

struct rounded_log2 {
    double nearest = 0;  // the magnitude's own rounding
    bool decided = false;  // and the exact value's, too
};

// Precondition: magnitude >= 2^64, and the result is a normal double.
template <std::size_t limbs>
rounded_log2 round_to_double(bool negative, const wide<limbs>& magnitude, int point, std::uint64_t error) {
    const int top = magnitude.top_bit();
    const int dropped = top - 52;
    const wide<limbs> kept = shift_right(magnitude, dropped);
    std::uint64_t significand = (std::uint64_t{kept.limb[1]} << 32) | kept.limb[0];
    const wide<limbs> remainder = subtract(magnitude, shift_left(kept, dropped));
    wide<limbs> half;
    half.set_bit(dropped - 1);

    const wide<limbs> margin = wide<limbs>::from(error);
    const bool below_half = compare(add(remainder, margin), half) < 0;
    const bool above_half = compare(remainder, add(half, margin)) > 0;

    const bool up = compare(remainder, half) > 0 || (remainder == half && (significand & 1) != 0);
    int exponent = top - point;
    if (up && ++significand == std::uint64_t{1} << 53) {
        significand >>= 1;
        ++exponent;
    }
    const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) |
                               (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                               (significand & ((std::uint64_t{1} << 52) - 1));
    return {numbers::bit_cast<double>(bits), below_half || above_half};
}

}  // namespace numbers::log2_steps
