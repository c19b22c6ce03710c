#pragma once
// The 80-bit extended format as a type of our own (sign, 15-bit biased exponent,
// 64-bit significand with an explicit leading bit), so that every CPU rounds the
// same way: round to nearest, ties to even, in every operation.
#include <compare>
#include <cstdint>

#include "numbers/double_bits.hpp"
#include "numbers/float_error.hpp"

namespace numbers {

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
    [[nodiscard]] double to_double(pending_float_error& faults) const {
        // The common case here, where the caller's code takes it without a
        // call: a normalised value in the range of normal doubles keeps the
        // top 53 of its 64 bits. Up when the first dropped bit is set and
        // either any bit below it or the last kept one is: in integer
        // arithmetic, as the direction is as likely one way as the other and
        // a branch would guess wrong.
        namespace format = double_format;
        constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
        constexpr int dropped = 63 - format::fraction_bits;  // 11 bits below the double's 53
        if (const int biased = exponent_ - exponent_bias + format::exponent_bias;
            biased >= 1 && biased < format::max_biased_exponent && (significand_ & top_bit) != 0) {
            const std::uint64_t kept = significand_ >> dropped;
            const std::uint64_t round = (significand_ >> (dropped - 1)) & 1;
            const std::uint64_t sticky =
                static_cast<std::uint64_t>((significand_ & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0);
            // The leading bit of kept adds 1 to the exponent field, hence biased - 1.
            const std::uint64_t bits = (static_cast<std::uint64_t>(biased - 1) << format::fraction_bits) + kept +
                                       (round & (sticky | (kept & 1)));
            // The largest doubles round up to infinity: the general path reports it.
            if (bits < format::infinity_bits) {
                const std::uint64_t with_sign = bits | (negative_ ? format::sign_bit : 0);
                return double_from_bits(with_sign);
            }
        }
        return to_double_in_general(faults);
    }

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
    [[nodiscard]] double to_double_in_general(pending_float_error& faults) const;

    bool negative_ = false;
    std::uint16_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

// Correctly rounded to nearest, ties to even. Overflow records error 6;
// division of a non-zero number by zero, and 0/0 or inf/inf, record error 11;
// other invalid operations record 5.
extended multiply(const extended& a, const extended& b, pending_float_error& faults);
extended divide(const extended& a, const extended& b, pending_float_error& faults);

}  // namespace numbers
