#pragma once
// The 80-bit extended format as a type of our own (sign, 15-bit biased exponent,
// 64-bit significand with an explicit leading bit), so that every CPU rounds the
// same way: round to nearest, ties to even, in every operation.
#include <compare>
#include <cstdint>

#include "console/float_error.hpp"

namespace console {

class extended {
public:
    static constexpr int exponent_bias = 16383;
    static constexpr std::uint16_t max_biased_exponent = 0x7FFF;  // infinities and NaNs

    constexpr extended() = default;  // +0
    static constexpr extended from_parts(bool negative, std::uint16_t biased_exponent,
                                         std::uint64_t significand) {
        extended x;
        x.negative_ = negative;
        x.exponent_ = biased_exponent;
        x.significand_ = significand;
        return x;
    }

    static extended from_int(std::int64_t value);    // exact
    static extended from_uint(std::uint64_t value);  // exact
    static extended from_double(double value);       // exact
    static extended infinity(bool negative);

    // Rounded to nearest, ties to even. A finite magnitude above the largest
    // double records overflow (error 6) and gives an infinity; subnormal and
    // zero results are silent.
    [[nodiscard]] double to_double(pending_float_error& faults) const;

    [[nodiscard]] bool negative() const { return negative_; }
    [[nodiscard]] std::uint16_t biased_exponent() const { return exponent_; }
    [[nodiscard]] std::uint64_t significand() const { return significand_; }
    [[nodiscard]] bool is_zero() const { return significand_ == 0 && exponent_ != max_biased_exponent; }
    [[nodiscard]] bool is_finite() const { return exponent_ != max_biased_exponent; }
    [[nodiscard]] bool is_nan() const;

    [[nodiscard]] extended negated() const;
    [[nodiscard]] extended magnitude() const;

    // For a finite non-zero value: the e with 2^e <= |x| < 2^(e+1).
    [[nodiscard]] int binary_exponent() const;

    // Rounded to an integral value, to nearest, ties to even.
    [[nodiscard]] extended rounded_to_integer() const;
    // The magnitude of an integral value below 2^64 as an integer.
    [[nodiscard]] std::uint64_t integer_magnitude() const;

    friend std::partial_ordering operator<=>(const extended& a, const extended& b);
    friend bool operator==(const extended& a, const extended& b);

private:
    bool negative_ = false;
    std::uint16_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

// Correctly rounded to nearest, ties to even. Overflow records error 6;
// division of a non-zero number by zero, and 0/0 or inf/inf, record error 11;
// other invalid operations record 5.
extended multiply(const extended& a, const extended& b, pending_float_error& faults);
extended divide(const extended& a, const extended& b, pending_float_error& faults);

}  // namespace console
