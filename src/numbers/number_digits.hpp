#pragma once
// The decimal digits of a double as the field engine lays them out: a sign,
// 18 significant digits and a decimal exponent.
#include <array>
#include <cstddef>

namespace numbers {

struct digit_string {
    static constexpr int significant_digits = 18;

    bool negative = false;
    // d1 .. d18 as the characters '0' to '9'.
    std::array<char, significant_digits> digits{'0', '0', '0', '0', '0', '0', '0', '0', '0',
                                                '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    // The magnitude is about 0.d1d2d3... x 10^exponent.
    int exponent = 1;

    // The digit at a position counted from 1; every position after the
    // eighteenth (and none before the first) reads '0'.
    [[nodiscard]] char at(long long position) const {
        if (position < 1 || position > significant_digits) return '0';
        return digits[static_cast<std::size_t>(position - 1)];
    }
};

// |v| rounded to 18 significant digits in extended arithmetic, exactly as the
// field engine needs them (two roundings, so the eighteenth digit may be one off
// the correctly rounded one in rare cases). Zero, negative zero included, gives
// all zeros with exponent 1 and no sign. Never records a floating-point fault.
// A value that is not finite gives the digits of zero with its sign; the field
// engine shows such values itself and never asks for their digits.
digit_string number_to_digits(double v);

}  // namespace numbers
