#pragma once
// From digits to value, the one door: the shortcut where it answers, the
// general path where it declines. Inline, so that the reader's common case
// stays within its own function.
#include "numbers/decimal/digits.hpp"
#include "numbers/decimal/fast_value.hpp"
#include "numbers/decimal/general_value.hpp"
#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"

namespace numbers::decimal {

inline extended decimal_value(const decimal_digits& d, pending_float_error& faults) {
    const extended fast = fast_decimal_value(d.m, d.k);
    if (fast.is_zero()) return general_decimal_value(d.negative, d.m, d.k, faults);
    return extended::from_parts(d.negative, fast.biased_exponent(), fast.significand());
}

}  // namespace numbers::decimal
