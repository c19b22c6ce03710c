// The extended type against IEEE extended arithmetic as MPFR emulates it (the
// arithmetic of an x87 FPU), on every host: every result must match bit for
// bit, faults included.
#include "numbers/extended.hpp"


#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/double_bits.hpp"
#include "support/extended_reference.hpp"
#include "support/mpfr_caches.hpp"

namespace numbers {
namespace {

using test_support::reference_divide;
using test_support::reference_multiply;
using test_support::describe;

// Same value bit for bit; any two NaNs match.
::testing::AssertionResult same(const extended& got, const extended& want) {
    // NaN sign and payload are left out of the comparison; a NaN against a number still fails,
    // since the fields below differ.
    if (got.is_nan() && want.is_nan()) return ::testing::AssertionSuccess();
    // The fields are compared rather than the values, because == takes +0 and -0 as equal and
    // would let a wrong sign of zero through.
    if (got.negative() == want.negative() && got.biased_exponent() == want.biased_exponent() &&
        got.significand() == want.significand())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", the reference gives " << describe(want);
}

// Operands that sit on the edges of the format and of rounding.
std::vector<extended> boundary_operands() {
    // Bit 63 is the explicit leading one of the extended format. Each significand in the table has
    // it set, as a normal number requires.
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    // The 0x400, 0x3FF and 0x401 endings aim at to_double, which keeps 53 of the 64 bits: the 11
    // dropped bits are then exactly half, just under and just over. 0x800 is the lowest bit a
    // normal double keeps.
    const std::uint64_t significands[] = {top, top | 1, top | (top >> 1), ~std::uint64_t{0}, ~std::uint64_t{0} - 1,
                                          top | 0x5555555555555555u, 0xC000000000000001u, top + 0x400,
                                          top + 0x3FF, top + 0x401, top | 0x800};
    // With the bias 0x3FFF, 0x3C01 is 2^-1022, the smallest normal double, and 0x3C00 lies just
    // below it; 0x43FE is 2^1023, the last binade of the doubles, and 0x43FF is past it. At 0x403E
    // the lowest significand bit is worth 1. 0x7FFE is the largest finite exponent.
    const std::uint16_t exponents[] = {1, 2, 63, 64, 65, 0x3C00, 0x3C01, 0x3FFE, 0x3FFF, 0x4000, 0x403E, 0x43FE,
                                       0x43FF, 0x7FFD, 0x7FFE};
    std::vector<extended> values;
    for (const bool negative : {false, true}) {
        values.push_back(extended::from_parts(negative, 0, 0));
        values.push_back(extended::infinity(negative));
        for (const std::uint64_t s : significands) {
            for (const std::uint16_t e : exponents) values.push_back(extended::from_parts(negative, e, s));
            // The shift also clears bit 63, which must be zero for a subnormal with exponent 0.
            values.push_back(extended::from_parts(negative, 0, s >> 1));   // subnormal
            values.push_back(extended::from_parts(negative, 0, s >> 40));  // deep subnormal
        }
        values.push_back(extended::from_parts(negative, 0, 1));  // smallest subnormal
        values.push_back(extended::from_parts(negative, 0, 3));
        values.push_back(extended::from_parts(negative, 0x7FFF, 0xC000000000000000u));  // NaN
    }
    return values;
}

// Draws are reduced with % instead of a standard distribution, whose results differ between
// libraries, so a seed gives the same operands on every host.
extended random_operand(std::mt19937_64& random) {
    const bool negative = (random() & 1) != 0;
    std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    switch (random() % 8) {
        // The shift is at most 63, so the mask clears at most bits 0 to 62 and the leading one
        // survives.
        case 0: significand &= ~((std::uint64_t{1} << (random() % 64)) - 1); break;  // short significand
        case 1: significand |= (std::uint64_t{1} << (random() % 64)) - 1; break;     // run of ones
        default: break;
    }
    std::uint16_t exponent = 0;
    switch (random() % 4) {
        case 0: exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE); break;  // anywhere
        // Unbiased exponents from -80 to 79, so that products and quotients of two such operands
        // stay far from overflow and underflow.
        case 1: exponent = static_cast<std::uint16_t>(0x3FFF - 80 + random() % 160); break;  // near 1
        case 2: exponent = static_cast<std::uint16_t>(1 + random() % 200); break;  // near the bottom
        default: exponent = static_cast<std::uint16_t>(0x7FFE - random() % 200); break;  // near the top
    }
    // One operand in sixteen becomes subnormal and drops the exponent chosen above. A shift of 1
    // to 63 clears bit 63 yet leaves at least a 1, so the result is never zero.
    if (random() % 16 == 0) return extended::from_parts(negative, 0, significand >> (1 + random() % 63));
    return extended::from_parts(negative, exponent, significand);
}

// Product, quotient and comparisons of one pair, with the faults they signal.
void check_pair(const extended& a, const extended& b) {
    {
        // Each operation gets its own fault record; a shared one could carry a fault of the
        // product into the check of the quotient.
        pending_float_error faults;
        const test_support::extended_outcome want = reference_multiply(a, b);
        // The operation runs inside this assertion, so the fault check has to come after it.
        ASSERT_TRUE(same(multiply(a, b, faults), want.value)) << describe(a) << " * " << describe(b);
        ASSERT_EQ(faults.peek(), want.fault) << describe(a) << " * " << describe(b);
    }
    {
        pending_float_error faults;
        const test_support::extended_outcome want = reference_divide(a, b);
        ASSERT_TRUE(same(divide(a, b, faults), want.value)) << describe(a) << " / " << describe(b);
        ASSERT_EQ(faults.peek(), want.fault) << describe(a) << " / " << describe(b);
    }
    // A NaN operand makes the order unordered, which equals none of the three values below, so <,
    // == and > must all be false.
    const std::partial_ordering order = test_support::reference_order(a, b);
    ASSERT_EQ(a < b, order == std::partial_ordering::less) << describe(a) << " < " << describe(b);
    ASSERT_EQ(a == b, order == std::partial_ordering::equivalent) << describe(a) << " == " << describe(b);
    ASSERT_EQ(a > b, order == std::partial_ordering::greater) << describe(a) << " > " << describe(b);
}

void check_single(const extended& a) {
    {
        pending_float_error faults;
        const test_support::double_outcome want = test_support::reference_to_double(a);
        const double got = a.to_double(faults);
        // NaNs are exempt from the bit comparison only; their fault is still checked. Comparing
        // bits instead of values tells 0.0 from -0.0.
        if (!(std::isnan(got) && std::isnan(want.value))) {
            ASSERT_EQ(bits_of(got), bits_of(want.value)) << "to_double " << describe(a);
        }
        ASSERT_EQ(faults.peek(), want.fault) << "to_double " << describe(a);
    }
    ASSERT_TRUE(same(a.rounded_to_integer(), test_support::reference_rounded_to_integer(a))) << "rounded " << describe(a);
    // Zero, infinity and NaN have no binary exponent to compare.
    if (a.is_finite() && !a.is_zero()) {
        ASSERT_EQ(a.binary_exponent(), test_support::reference_binary_exponent(a)) << describe(a);
    }
    // When the reference gives no magnitude the check is skipped. Otherwise the operand is rounded
    // first, since integer_magnitude is asked of the rounded value.
    if (const auto integral = test_support::reference_integer_magnitude(a)) {
        ASSERT_EQ(a.rounded_to_integer().integer_magnitude(), *integral) << describe(a);
    }
}

TEST(extended_against_reference, boundary_operands_in_every_pairing) {
    const std::vector<extended> values = boundary_operands();
    for (const extended& a : values) {
        check_single(a);
        for (const extended& b : values) check_pair(a, b);
        // A failed ASSERT in a helper returns from that helper alone, so the loop has to stop
        // itself. There are 384 operands, thus 147456 pairs.
        if (HasFatalFailure()) return;
    }
}

TEST(extended_against_reference, random_operands) {
    std::mt19937_64 random(20261223);
    for (int i = 0; i < 300000; ++i) {
        const extended a = random_operand(random);
        const extended b = random_operand(random);
        check_pair(a, b);
        check_single(a);
        if (HasFatalFailure()) return;
    }
}

// Quotients and products that fall exactly halfway between two extended values.
TEST(extended_against_reference, ties_and_near_ties) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        // An odd 33-bit factor times a 32-bit one gives a 65-bit product: a tie or one off.
        const std::uint64_t p = (random() >> 31) | 1 | (std::uint64_t{1} << 32);
        const std::uint64_t q = (random() >> 32) | (std::uint64_t{1} << 31);
        // An odd q + offset makes the product odd, and an odd 65-bit product is an exact tie at 64
        // bits. For example, (2^33 - 1) * (2^32 - 1) is 2^65 - 2^33 - 2^32 + 1. A product below
        // 2^64 is exact.
        const std::uint64_t offset = random() % 3;
        const extended a = extended::from_uint(p);
        const extended b = extended::from_uint(q + offset);
        check_pair(a, b);
        // Scaled into the subnormal range, where the tie falls on a shorter significand.
        const extended tiny = extended::from_parts(false, static_cast<std::uint16_t>(1 + random() % 40),
                                                   a.significand());
        check_pair(tiny, b);
        // Here the quotient is huge: b is about 2^31 and tiny lies between 2^-16382 and 2^-16342,
        // so results fall on both sides of the overflow limit 2^16384.
        check_pair(b, tiny);
        // The second factor lies between 2^-40 and 1, which lowers the product's exponent enough
        // to make many results subnormal.
        check_pair(tiny, extended::from_parts(false, static_cast<std::uint16_t>(0x3FFE - random() % 40),
                                              b.significand()));
        if (HasFatalFailure()) return;
    }
}

// Values in and around the double range, with the bits that the rounding to a
// double drops set to ties and near ties as often as not.
TEST(extended_against_reference, rounding_to_double_and_to_integer) {
    std::mt19937_64 random(3);
    const std::uint64_t dropped_patterns[] = {0x400, 0x3FF, 0x401, 0, 0x7FF};
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (i % 2 == 0) significand = (significand & ~std::uint64_t{0x7FF}) | dropped_patterns[random() % 5];
        // The shift can push out bit 63; the next line sets it again to keep the operand normal.
        if (i % 4 == 1) significand <<= random() % 60;  // short, for halves and ties at small values
        significand |= std::uint64_t{1} << 63;
        // Unbiased exponents from below the smallest subnormal double to above the largest.
        const int unbiased = static_cast<int>(random() % 2200) - 1140;
        // From -70 to 69: below -1 the value rounds to zero, and from 63 up it is already an
        // integer.
        const int small = static_cast<int>(random() % 140) - 70;  // for rounding to an integer
        const bool negative = (random() & 1) != 0;
        check_single(extended::from_parts(negative, static_cast<std::uint16_t>(extended::exponent_bias + unbiased), significand));
        check_single(extended::from_parts(negative, static_cast<std::uint16_t>(extended::exponent_bias + small), significand));
        if (HasFatalFailure()) return;
    }
}

TEST(extended_against_reference, from_double_is_exact) {
    std::mt19937_64 random(99);
    std::vector<double> values = {0.0, -0.0, 1.0, -1.5, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
                                  DBL_MIN - DBL_TRUE_MIN, HUGE_VAL, -HUGE_VAL, 0.1, 1e308, 5e-324};
    // Raw bit patterns reach subnormals, infinities and NaNs too, hence the NaN branch below.
    for (int i = 0; i < 100000; ++i) values.push_back(double_from_bits(random()));
    for (const double d : values) {
        if (std::isnan(d)) {
            EXPECT_TRUE(extended::from_double(d).is_nan());
            continue;
        }
        ASSERT_TRUE(same(extended::from_double(d), test_support::reference_from_double(d))) << d;
        pending_float_error faults;
        // A double's 53 bits and its whole exponent range fit in the extended format, so the way
        // back must restore the same bits without a fault.
        ASSERT_EQ(bits_of(extended::from_double(d).to_double(faults)), bits_of(d)) << d;
        ASSERT_EQ(faults.peek(), 0);
    }
}

TEST(extended_against_reference, from_integers_is_exact) {
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> values = {0, 1, 2, 3, std::numeric_limits<std::uint64_t>::max(),
                                         std::uint64_t{1} << 63, (std::uint64_t{1} << 63) - 1};
    // The varying shift gives integers of all lengths, not mostly 64-bit ones.
    for (int i = 0; i < 10000; ++i) values.push_back(random() >> (random() % 64));
    for (const std::uint64_t u : values) {
        ASSERT_TRUE(same(extended::from_uint(u), test_support::reference_from_unsigned(u))) << u;
        // Values from 2^63 up turn negative: 2^63 becomes the smallest int64, whose magnitude has
        // no positive int64.
        const auto s = static_cast<std::int64_t>(u);
        ASSERT_TRUE(same(extended::from_int(s), test_support::reference_from_signed(s))) << s;
    }
}

}  // namespace
}  // namespace numbers
