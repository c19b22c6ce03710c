// The extended type against the x87's own 80-bit arithmetic, where the build
// machine has it: every result must match bit for bit, faults included.
#include "console/extended.hpp"

#include "console/float_status.hpp"
#include "console/x87_reference.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace console {
namespace {

using x87::from_hardware;
using x87::to_hardware;

// Comparing these bit patterns tells -0.0 from 0.0, which == on doubles would treat as equal.
std::uint64_t double_bits(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

double double_from_bits(std::uint64_t bits) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string describe(const extended& x) {
    // The longest text is 22 characters (sign, four digits, colon, sixteen digits) plus the
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%c%04x:%016llx", x.negative() ? '-' : '+', x.biased_exponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

// Same value bit for bit; any two NaNs match.
::testing::AssertionResult same(const extended& got, const extended& want) {
    // NaN sign and payload are deliberately left out of the comparison, so only NaN-ness has to
    // agree.
    if (got.is_nan() && want.is_nan()) return ::testing::AssertionSuccess();
    if (got.negative() == want.negative() && got.biased_exponent() == want.biased_exponent() &&
        got.significand() == want.significand())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", x87 gives " << describe(want);
}

// The fault the x87 signalled, as our error number for the kind of step.
std::uint8_t hardware_fault(bool division) {
    // Tested first because 0 / 0 and inf / inf raise invalid and not the divide-by-zero flag, yet
    // both must come out as division_by_zero. The same flag from a product, such as 0 * inf,
    // becomes argument_out_of_range. Underflow and inexact are not looked at, so they count as no
    // fault.
    if (std::fetestexcept(float_flag::invalid)) return division ? error_number::division_by_zero : error_number::argument_out_of_range;
    if (std::fetestexcept(float_flag::division_by_zero)) return error_number::division_by_zero;
    if (std::fetestexcept(float_flag::overflow)) return error_number::overflow;
    return 0;
}

// Operands that sit on the edges of the format and of rounding.
std::vector<extended> boundary_operands() {
    // The format stores its leading one explicitly in bit 63, so every significand below has this
    // bit set, as a normal number requires.
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    // The last four entries surround the rounding to a double, which keeps 53 of the 64 bits and
    // drops 11. An excess of 0x400 is exactly half a unit, 0x3FF and 0x401 lie on either side of
    // it, and 0x800 is the lowest bit kept.
    const std::uint64_t significands[] = {top, top | 1, top | (top >> 1), ~std::uint64_t{0}, ~std::uint64_t{0} - 1,
                                          top | 0x5555555555555555u, 0xC000000000000001u, top + 0x400,
                                          top + 0x3FF, top + 0x401, top | 0x800};
    // With 0x3FFF standing for 2^0, 0x3C01 is the exponent of the smallest normal double and
    // 0x43FE that of the largest, each listed with its neighbour outside the range. At 0x403E the
    // significand is the integer itself. 0x7FFE is the last finite exponent.
    const std::uint16_t exponents[] = {1, 2, 63, 64, 65, 0x3C00, 0x3C01, 0x3FFE, 0x3FFF, 0x4000, 0x403E, 0x43FE,
                                       0x43FF, 0x7FFD, 0x7FFE};
    std::vector<extended> values;
    for (const bool negative : {false, true}) {
        values.push_back(extended::from_parts(negative, 0, 0));
        values.push_back(extended::infinity(negative));
        for (const std::uint64_t s : significands) {
            for (const std::uint16_t e : exponents) values.push_back(extended::from_parts(negative, e, s));
            // Exponent 0 requires bit 63 to be clear, which the shift ensures.
            values.push_back(extended::from_parts(negative, 0, s >> 1));   // subnormal
            values.push_back(extended::from_parts(negative, 0, s >> 40));  // deep subnormal
        }
        values.push_back(extended::from_parts(negative, 0, 1));  // smallest subnormal
        values.push_back(extended::from_parts(negative, 0, 3));
        values.push_back(extended::from_parts(negative, 0x7FFF, 0xC000000000000000u));  // NaN
    }
    // Each sign gives 11 * (15 + 2) + 5 = 192 values, 384 in all, so pairing them with each other
    // costs 147456 calls of check_pair.
    return values;
}

// Yields finite nonzero operands only; zeros, infinities and NaNs come from boundary_operands.
extended random_operand(std::mt19937_64& random) {
    const bool negative = (random() & 1) != 0;
    std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    switch (random() % 8) {
        // The shift is at most 63, so the mask reaches no higher than bit 62 and the leading one
        // survives.
        case 0: significand &= ~((std::uint64_t{1} << (random() % 64)) - 1); break;  // short significand
        case 1: significand |= (std::uint64_t{1} << (random() % 64)) - 1; break;     // run of ones
        default: break;
    }
    std::uint16_t exponent = 0;
    switch (random() % 4) {
        // The range is 1 to 0x7FFE, which avoids both the subnormal exponent 0 and 0x7FFF, the one
        // for infinities and NaNs.
        case 0: exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE); break;  // anywhere
        case 1: exponent = static_cast<std::uint16_t>(0x3FFF - 80 + random() % 160); break;  // near 1
        case 2: exponent = static_cast<std::uint16_t>(1 + random() % 200); break;  // near the bottom
        default: exponent = static_cast<std::uint16_t>(0x7FFE - random() % 200); break;  // near the top
    }
    // About one operand in sixteen is subnormal. Shifting by 1 to 63 clears bit 63 but leaves at
    // least the value 1, so the result is never zero.
    if (random() % 16 == 0) return extended::from_parts(negative, 0, significand >> (1 + random() % 63));
    return extended::from_parts(negative, exponent, significand);
}

// Product, quotient and comparisons of one pair, with the faults they signal.
void check_pair(const extended& a, const extended& b) {
    // Both operands are converted before the flags are cleared, so that nothing raised by the
    // conversion is taken for a fault of the arithmetic.
    const long double ha = to_hardware(a);
    const long double hb = to_hardware(b);
    {
        pending_float_error faults;
        std::feclearexcept(FE_ALL_EXCEPT);
        // The volatile store makes the compiler really carry out the product at this point. The
        // flags are read straight afterwards, before multiply and from_hardware run and could
        // disturb them.
        volatile long double want = ha * hb;
        const std::uint8_t want_fault = hardware_fault(false);
        ASSERT_TRUE(same(multiply(a, b, faults), from_hardware(want))) << describe(a) << " * " << describe(b);
        ASSERT_EQ(faults.peek(), want_fault) << describe(a) << " * " << describe(b);
    }
    {
        pending_float_error faults;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile long double want = ha / hb;
        const std::uint8_t want_fault = hardware_fault(true);
        ASSERT_TRUE(same(divide(a, b, faults), from_hardware(want))) << describe(a) << " / " << describe(b);
        ASSERT_EQ(faults.peek(), want_fault) << describe(a) << " / " << describe(b);
    }
    // The pairs include NaNs, for which all three comparisons must be false, and zeros of opposite
    // sign, which must be equal.
    ASSERT_EQ(a < b, ha < hb) << describe(a) << " < " << describe(b);
    ASSERT_EQ(a == b, ha == hb) << describe(a) << " == " << describe(b);
    ASSERT_EQ(a > b, ha > hb) << describe(a) << " > " << describe(b);
}

// Like check_pair, this uses ASSERT macros, which leave only the helper itself. The calling test
// has to look at HasFatalFailure to stop.
void check_single(const extended& a) {
    const long double ha = to_hardware(a);
    {
        pending_float_error faults;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double want = static_cast<double>(ha);
        // Only overflow is expected to be reported here. Results that are merely inexact or
        // underflow must leave the pending error at 0.
        const std::uint8_t want_fault = std::fetestexcept(float_flag::overflow) ? error_number::overflow : 0;
        const double got = a.to_double(faults);
        if (!(std::isnan(got) && std::isnan(want))) {
            ASSERT_EQ(double_bits(got), double_bits(want)) << "to_double " << describe(a);
        }
        ASSERT_EQ(faults.peek(), want_fault) << "to_double " << describe(a);
    }
    // nearbyintl follows the current rounding mode, which SetUp requires to be nearest, so ties go
    // to even: 2.5 becomes 2 and 3.5 becomes 4.
    ASSERT_TRUE(same(a.rounded_to_integer(), from_hardware(nearbyintl(ha)))) << "rounded " << describe(a);
    // ilogbl returns special codes for zero, infinity and NaN, so these are left out. Subnormals
    // stay in and must report their true exponent, -16445 for the smallest.
    if (a.is_finite() && !a.is_zero()) {
        ASSERT_EQ(a.binary_exponent(), ilogbl(ha)) << describe(a);
    }
    const long double integral = fabsl(nearbyintl(ha));
    // Converting a value of 2^64 or more to a 64-bit integer is undefined, hence the bound. The
    // sign is dropped on both sides: -3 must give 3.
    if (a.is_finite() && integral < 0x1p64L) {
        ASSERT_EQ(a.rounded_to_integer().integer_magnitude(), static_cast<std::uint64_t>(integral)) << describe(a);
    }
}

class extended_against_x87 : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!x87::present) GTEST_SKIP() << x87::absent;
        ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    }
};

TEST_F(extended_against_x87, boundary_operands_in_every_pairing) {
    const std::vector<extended> values = boundary_operands();
    for (const extended& a : values) {
        check_single(a);
        for (const extended& b : values) check_pair(a, b);
        // Checked once per row, so a failing operand may report several partners before the test
        // stops.
        if (HasFatalFailure()) return;
    }
}

TEST_F(extended_against_x87, random_operands) {
    // The fixed seed repeats the same operands on every run, so a failure can be reproduced.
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
TEST_F(extended_against_x87, ties_and_near_ties) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        // An odd 33-bit factor times a 32-bit one gives a 65-bit product: a tie or one off.
        const std::uint64_t p = (random() >> 31) | 1 | (std::uint64_t{1} << 32);
        const std::uint64_t q = (random() >> 32) | (std::uint64_t{1} << 31);
        // The product p * q has 64 or 65 bits. With 65, the last bit lies just below the
        // significand, so an odd product is a tie, as for p = 2^33 - 1 and q = 2^32 - 1. As p is
        // odd, changing the parity of the other factor switches between ties and exact products.
        const std::uint64_t offset = random() % 3;
        const extended a = extended::from_uint(p);
        const extended b = extended::from_uint(q + offset);
        check_pair(a, b);
        // Scaled into the subnormal range, where the tie falls on a shorter significand.
        const extended tiny = extended::from_parts(false, static_cast<std::uint16_t>(1 + random() % 40),
                                                   a.significand());
        check_pair(tiny, b);
        // Swapping the operands matters for the quotient, which now becomes huge: 2^31 / 2^-16382
        // is 2^16413, past the largest finite value, so this also exercises overflow.
        check_pair(b, tiny);
        // The second factor is below 1, which pushes many products under 2^-16382. A product near
        // 2^-16389 is seven places below that and keeps only 57 bits.
        check_pair(tiny, extended::from_parts(false, static_cast<std::uint16_t>(0x3FFE - random() % 40),
                                              b.significand()));
        if (HasFatalFailure()) return;
    }
}

// Values in and around the double range, with the bits that the rounding to a
// double drops set to ties and near ties as often as not.
TEST_F(extended_against_x87, rounding_to_double_and_to_integer) {
    std::mt19937_64 random(3);
    const std::uint64_t dropped_patterns[] = {0x400, 0x3FF, 0x401, 0, 0x7FF};
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (i % 2 == 0) significand = (significand & ~std::uint64_t{0x7FF}) | dropped_patterns[random() % 5];
        // The shift can push the leading one out, so it is set again below.
        if (i % 4 == 1) significand <<= random() % 60;  // short, for halves and ties at small values
        significand |= std::uint64_t{1} << 63;
        // Unbiased exponents from below the smallest subnormal double to above the largest.
        const int unbiased = static_cast<int>(random() % 2200) - 1140;
        // Runs from -70 to 69, covering values that round to zero, values with a fraction, and
        // values beyond 2^64.
        const int small = static_cast<int>(random() % 140) - 70;  // for rounding to an integer
        const bool negative = (random() & 1) != 0;
        check_single(extended::from_parts(negative, static_cast<std::uint16_t>(extended::exponent_bias + unbiased), significand));
        check_single(extended::from_parts(negative, static_cast<std::uint16_t>(extended::exponent_bias + small), significand));
        if (HasFatalFailure()) return;
    }
}

TEST_F(extended_against_x87, from_double_is_exact) {
    std::mt19937_64 random(99);
    std::vector<double> values = {0.0, -0.0, 1.0, -1.5, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
                                  DBL_MIN - DBL_TRUE_MIN, HUGE_VAL, -HUGE_VAL, 0.1, 1e308, 5e-324};
    for (int i = 0; i < 100000; ++i) values.push_back(double_from_bits(random()));
    for (const double d : values) {
        // A NaN need not keep its bits, so it is excused from the exact comparisons.
        if (std::isnan(d)) {
            EXPECT_TRUE(extended::from_double(d).is_nan());
            continue;
        }
        ASSERT_TRUE(same(extended::from_double(d), from_hardware(static_cast<long double>(d)))) << d;
        pending_float_error faults;
        // Every double fits the wider significand and exponent range, so going there and back must
        // restore each bit without a fault.
        ASSERT_EQ(double_bits(extended::from_double(d).to_double(faults)), double_bits(d)) << d;
        ASSERT_EQ(faults.peek(), 0);
    }
}

TEST_F(extended_against_x87, from_integers_is_exact) {
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> values = {0, 1, 2, 3, std::numeric_limits<std::uint64_t>::max(),
                                         std::uint64_t{1} << 63, (std::uint64_t{1} << 63) - 1};
    // The random shift spreads the values over all bit lengths instead of leaving nearly all of
    // them close to 64 bits.
    for (int i = 0; i < 10000; ++i) values.push_back(random() >> (random() % 64));
    for (const std::uint64_t u : values) {
        ASSERT_TRUE(same(extended::from_uint(u), from_hardware(static_cast<long double>(u)))) << u;
        // Values from 2^63 up turn negative here: 2^63 becomes the lowest int64_t, whose magnitude
        // has no positive int64_t counterpart.
        const auto s = static_cast<std::int64_t>(u);
        ASSERT_TRUE(same(extended::from_int(s), from_hardware(static_cast<long double>(s)))) << s;
    }
}

// Outside the fixture because the expected faults are written out, so this runs without an x87
// too.
TEST(extended, faults_of_invalid_and_overflowing_steps) {
    const extended zero{};
    const extended one = extended::from_int(1);
    const extended inf = extended::infinity(false);
    const extended largest = extended::from_parts(false, 0x7FFE, ~std::uint64_t{0});
    struct case_t {
        const char* what;
        std::function<extended(pending_float_error&)> step;
        std::uint8_t fault;
    };
    // The faults follow the same mapping as hardware_fault. Infinity divided by zero and one
    // divided by infinity have exact results and report nothing.
    const case_t cases[] = {
        {"0 * inf", [&](pending_float_error& f) { return multiply(zero, inf, f); }, error_number::argument_out_of_range},
        {"1 / 0", [&](pending_float_error& f) { return divide(one, zero, f); }, error_number::division_by_zero},
        {"0 / 0", [&](pending_float_error& f) { return divide(zero, zero, f); }, error_number::division_by_zero},
        {"inf / inf", [&](pending_float_error& f) { return divide(inf, inf, f); }, error_number::division_by_zero},
        {"max * 2", [&](pending_float_error& f) { return multiply(largest, extended::from_int(2), f); }, error_number::overflow},
        {"max / 0.5", [&](pending_float_error& f) { return divide(largest, extended::from_double(0.5), f); }, error_number::overflow},
        {"inf / 0", [&](pending_float_error& f) { return divide(inf, zero, f); }, 0},
        {"1 / inf", [&](pending_float_error& f) { return divide(one, inf, f); }, 0},
    };
    for (const case_t& c : cases) {
        // A fresh object per case keeps one fault from carrying over into the next.
        pending_float_error faults;
        (void)c.step(faults);
        EXPECT_EQ(faults.peek(), c.fault) << c.what;
    }
}

}  // namespace
}  // namespace console
