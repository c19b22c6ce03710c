#include "numbers/number_digits.hpp"

#include "numbers/float_status.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>

namespace numbers {
namespace {

std::string digits_of(const digit_string& d) { return {d.digits.begin(), d.digits.end()}; }

struct digits_case {
    double value;
    const char* digits;
    int exponent;
    bool negative;
};

// Expected digits are the exact binary values rounded to 18 significant digits.
class double_digits : public ::testing::TestWithParam<digits_case> {};

TEST_P(double_digits, gives_eighteen_digits_and_the_exponent) {
    const digits_case& c = GetParam();
    const digit_string d = number_to_digits(c.value);
    EXPECT_EQ(digits_of(d), c.digits);
    EXPECT_EQ(d.exponent, c.exponent);
    EXPECT_EQ(d.negative, c.negative);
}

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    values, double_digits,
    ::testing::Values(
        // Zero has no sign, and its exponent is 1.
        digits_case{0.0, "000000000000000000", 1, false},
        digits_case{-0.0, "000000000000000000", 1, false},
        // Powers of ten: 10 and 10^18 are where the estimate of the decimal
        // exponent is one low and the 19-digit result is divided by ten.
        digits_case{1.0, "100000000000000000", 1, false},
        digits_case{10.0, "100000000000000000", 2, false},
        digits_case{12.5, "125000000000000000", 2, false},
        digits_case{100.0, "100000000000000000", 3, false},
        digits_case{1e17, "100000000000000000", 18, false},
        digits_case{1e18, "100000000000000000", 19, false},
        digits_case{1e22, "100000000000000000", 23, false},
        digits_case{1e100, "100000000000000002", 101, false},
        digits_case{1e308, "100000000000000001", 309, false},
        digits_case{0.1, "100000000000000006", 0, false},
        digits_case{1e-5, "100000000000000008", -4, false},
        digits_case{1e-100, "100000000000000002", -99, false},
        // Binary values that lie below or above their decimal text.
        digits_case{2.675, "267499999999999982", 1, false},
        // 99.995 is 99.99500000000000454747...: the product with 10^16 keeps
        // four fraction bits and rounds ...045.47 to ...045.5, which the
        // rounding to an integer takes to the even ...046. This is the one-off
        // eighteenth digit that the two roundings allow.
        digits_case{99.995, "999950000000000046", 2, false},
        digits_case{1e23, "999999999999999916", 23, false},
        digits_case{0.125, "125000000000000000", 0, false},
        digits_case{-0.125, "125000000000000000", 0, true},
        digits_case{-1.5, "150000000000000000", 1, true},
        // The ends of the double range, subnormals included.
        digits_case{largest, "179769313486231571", 309, false},
        digits_case{-largest, "179769313486231571", 309, true},
        digits_case{smallest_normal, "222507385850720138", -307, false},
        digits_case{smallest, "494065645841246544", -323, false}));

// For these tiny values e x 19728 / 65536 lies above e x log10 2, so the
// estimate of the decimal exponent is one high; the digits must still start
// with a significant one. (The eighteenth may be one off, as the two roundings
// allow.)
TEST(number_to_digits, estimate_one_high_still_gives_eighteen_significant_digits) {
    struct tiny {
        double value;
        const char* first_17;
        int exponent;
    };
    for (const tiny t : {tiny{0x1p-877, "99241610332960956", -264}, tiny{0x1p-681, "99671949510975675", -205},
                         tiny{1e-264, "10000000000000000", -263}}) {
        const digit_string d = number_to_digits(t.value);
        EXPECT_EQ(digits_of(d).substr(0, 17), t.first_17) << t.value;
        EXPECT_EQ(d.exponent, t.exponent) << t.value;
    }
}

TEST(number_to_digits_faults, leaves_the_floating_point_status_alone) {
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const double v : {largest, -largest, smallest, 1e-300, 0.1, 2.675}) {
        const digit_string d = number_to_digits(v);
        EXPECT_NE(d.digits[0], '0') << v;
    }
    EXPECT_EQ(std::fetestexcept(numbers::float_flag::live), 0);
}

TEST(number_to_digits_faults, not_finite_values_give_zero_digits_without_crashing) {
    const digit_string inf = number_to_digits(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(digits_of(inf), "000000000000000000");
    EXPECT_TRUE(inf.negative);
    const digit_string nan = number_to_digits(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(digits_of(nan), "000000000000000000");
    EXPECT_FALSE(nan.negative);
}

TEST(digit_string, positions_outside_the_eighteen_digits_read_zero) {
    digit_string d;
    d.digits.fill('9');
    EXPECT_EQ(d.at(1), '9');
    EXPECT_EQ(d.at(18), '9');
    EXPECT_EQ(d.at(19), '0');
    EXPECT_EQ(d.at(0), '0');
    EXPECT_EQ(d.at(1'000'000), '0');
}

}  // namespace
}  // namespace numbers
