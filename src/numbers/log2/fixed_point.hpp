#pragma once
// The fixed-point reading of a wide number in the logarithm's steps: two bits
// before the binary point, the rest after it, so values from 0 up to below 4.
// Every value the steps hold lies below 3 (the largest, 2 / ln 2 times a factor
// below 1.011, is below 2.92), and truncating a product to this format is off
// by less than one unit in the last place (ulp), 2^-fraction_bits.
#include <cstddef>

#include "numbers/log2/wide.hpp"

namespace numbers::log2_steps {

template <std::size_t limbs>
inline constexpr int fraction_bits = wide<limbs>::bits - 2;

// 1 in the fixed-point format.
template <std::size_t limbs>
constexpr wide<limbs> fixed_one() {
    wide<limbs> one;
    one.set_bit(fraction_bits<limbs>);
    return one;
}

// floor(a * b) in the fixed-point format.
template <std::size_t limbs>
constexpr wide<limbs> fixed_multiply(const wide<limbs>& a, const wide<limbs>& b) {
    return multiply_shifted(a, b, fraction_bits<limbs>);
}

}  // namespace numbers::log2_steps
