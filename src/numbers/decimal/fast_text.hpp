#pragma once
// The reader's shortcut from text to digits, for the common shape such as
// "2.70" or "2.5E-1": a sign, at most 19 digits with at most one point, and an
// exponent part. It gives the general reading's M, k and end of the number, or
// declines, and the general reading takes the text.
//
// Why it agrees with read_any_decimal:
// - Up to 18 digits in all, not all zeros: every significant digit is kept,
//   so M is the digits as typed read as one integer (leading zeros, before or
//   after the point, add nothing to it), below 10^18. The general reading puts
//   the point at P = (significant digits before the point), or minus the zeros
//   after the point when there are none before it, and subtracts the n
//   significant digits; either way P - n is minus the count of all digits
//   after the point, so k = exponent - decimals.
// - 19 digits whose first is not a zero (a point may come before it): all are
//   significant and the general reading keeps the first 18, so M is the
//   19-digit integer (below 10^19 < 2^64, no wrap) divided by 10, and k one
//   more than with all 19 kept: exponent - decimals + 1.
// - Anything else is declined: more digits (their running integer may have
//   wrapped, harmlessly, as it is never used), 19 with a zero first (fewer
//   are then significant, and rather than count them the shortcut leaves the
//   text to the general reading), no digit or none but zeros (M = 0, where
//   the general reading's own rules for the end of the number apply).
// The scan stops at the same character as the general reading: the first that
// is neither a digit nor the one point, then the exponent part read by the
// same read_exponent.
//
// A declined text gives M = 0, which every number the shortcut takes has not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/decimal/digits.hpp"
#include "numbers/decimal/general_text.hpp"

namespace numbers::decimal {

inline decimal_digits read_fast_decimal(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    bool negative = false;
    if (at != end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    // One unsigned comparison a character tells a digit: anything below '0'
    // wraps to a large value.
    std::uint64_t digits = 0;
    const char* const first = at;
    for (unsigned v = 0; at != end && (v = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at)
        digits = digits * 10 + v;
    std::ptrdiff_t count = at - first;
    std::ptrdiff_t decimals = 0;
    if (at != end && *at == '.') {
        const char* const fraction = ++at;
        for (unsigned v = 0; at != end && (v = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at)
            digits = digits * 10 + v;
        decimals = at - fraction;
        count += decimals;
    }
    if (count == kept_digits + 1) {
        const char lead = *first == '.' ? first[1] : *first;
        if (lead == '0') return {};
        digits /= 10;
        --decimals;
    } else if (count > kept_digits || digits == 0) {
        return {};
    }
    const auto after = static_cast<std::size_t>(at - begin);
    // Most entries end here, without an exponent part.
    if (at == end || !starts_exponent(*at)) return {negative, digits, -static_cast<int>(decimals), after};
    const exponent_part exponent = read_exponent(text, after);
    return {negative, digits, exponent.exponent - static_cast<int>(decimals), exponent.end};
}

}  // namespace numbers::decimal
