#include "numbers/fixed_decimals.hpp"

#include <bit>
#include <cstdint>

namespace numbers {
namespace {

// The fraction's binary point as the digits are made: at most 60 bits below
// it, so that ten times a fraction still fits 64 bits.
constexpr int fraction_bits = 60;

}  // namespace

std::string fixed_decimals(double value, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = value < 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) significand |= std::uint64_t{1} << 52;
    // |value| = significand x 2^exponent exactly.
    const int exponent = (biased == 0 ? 1 : biased) - 1075;

    std::uint64_t integer = 0;
    std::uint64_t fraction = 0;  // in units of 2^-fraction_bits
    if (exponent >= 0) {
        integer = significand << exponent;  // below 2^32 by the precondition
    } else {
        const int below = -exponent;  // bits below the binary point
        integer = below < 64 ? significand >> below : 0;
        const std::uint64_t rest = below < 64 ? significand & ((std::uint64_t{1} << below) - 1) : significand;
        if (below <= fraction_bits) {
            fraction = rest << (fraction_bits - below);
        } else {
            // Bits beyond the 60th are dropped: they only ever add less than
            // one unit of the last kept bit, and the rounding below asks only
            // whether the rest reaches a half, which a whole number of units
            // does or does not on its own.
            const int dropped = below - fraction_bits;
            fraction = dropped < 64 ? rest >> dropped : 0;
        }
    }

    // The decimals one at a time, exactly: digits = integer x 10^decimals + d1 d2 ...
    std::uint64_t digits = integer;
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
    for (int i = 0; i < decimals; ++i) {
        fraction *= 10;
        digits = digits * 10 + (fraction >> fraction_bits);
        fraction &= fraction_mask;
    }
    // Half away from zero: up when what is left is a half or more.
    if (fraction >= (std::uint64_t{1} << (fraction_bits - 1))) ++digits;

    std::string text = std::to_string(digits);
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    if (negative) text.insert(0, 1, '-');
    return text;
}

}  // namespace numbers
