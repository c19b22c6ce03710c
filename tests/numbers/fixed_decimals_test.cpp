// Fixed decimals written from a double's exact value, and the quotient of two
// whole numbers rounded once: cases where a rounding done twice, or a printf
// that rounds the decimal it prints rather than the exact value, goes wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "numbers/exact_fraction.hpp"
#include "numbers/fixed_decimals.hpp"

namespace numbers {
namespace {

struct decimals_case {
    double value;
    int decimals;
    const char* text;
};

const decimals_case decimals_cases[] = {
    {0, 3, "0.000"},
    {-0.0, 3, "0.000"},  // minus zero is no value below zero
    {2, 6, "2.000000"},
    {2.699215, 6, "2.699215"},
    {1.0 / 128, 6, "0.007813"},     // exactly 0.0078125: a half, away from zero
    {-1.0 / 128, 6, "-0.007813"},
    {0.0625, 3, "0.063"},           // exactly 0.0625
    {0.0005, 3, "0.001"},           // the double lies just above 0.0005
    {0.0015, 3, "0.002"},           // and this one just above 0.0015
    {0.0025, 3, "0.003"},           // and this one just above 0.0025
    {1.0005, 3, "1.000"},           // but this one just below 1.0005
    {0.9999995, 6, "1.000000"},     // the carry into the integer part
    {-0.00049, 3, "0.000"},         // rounds to zero: no sign
    {-0.0005, 3, "-0.001"},         // a half: away from zero
    {-0.793650793650, 3, "-0.794"},
    {129.9999999, 6, "130.000000"},
    {4294967295.5, 0, "4294967296"},
    {0.1, 9, "0.100000000"},
    {std::ldexp(1.0, -70), 6, "0.000000"},  // far below the last decimal
    {std::ldexp(1.0, -31), 9, "0.000000000"},  // just below half of the ninth decimal
    {std::ldexp(1.0, -30), 9, "0.000000001"},  // just above it
    {std::ldexp(3.0, -10), 9, "0.002929688"},  // exactly 0.0029296875
    {std::ldexp(1.0, 31) + 0.25, 1, "2147483648.3"},  // 0.25: down
    {std::numeric_limits<double>::denorm_min(), 3, "0.000"},
    {5e-7, 6, "0.000000"},          // the double lies just below 5e-7
    {31.985334, 6, "31.985334"},
    {1234.5, 0, "1235"},
};

TEST(fixed_decimals, rounds_the_exact_value_once_half_away_from_zero) {
    for (const decimals_case& c : decimals_cases)
        EXPECT_EQ(fixed_decimals(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

struct quotient_case {
    std::uint64_t dividend;
    std::uint64_t divisor;
    double nearest;
};

constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();

const quotient_case quotient_cases[] = {
    {3, 2, 1.5},
    {27, 10, 2.7},
    {1, 3, 1.0 / 3},
    {2, 3, 2.0 / 3},
    {0, 7, 0},
    {1, 4, 0.25},
    {3199, 100, 31.99},
    {largest, 1, 18446744073709551616.0},            // 2^64 - 1 rounds up to 2^64
    {largest, largest, 1},
    {1, largest, std::ldexp(1.0, -64)},              // 2^-64 x (1 + 2^-64 + ...): just above, rounds down
    {largest - 1, largest, 1},                       // just below 1, by far less than half a unit
    {(std::uint64_t{1} << 53) + 1, 1, 9007199254740992.0},  // a tie: to the even 2^53
    {(std::uint64_t{1} << 53) + 3, 1, 9007199254740996.0},  // a tie: to the even, up
    {(std::uint64_t{1} << 54) + 3, 2, 9007199254740994.0},  // 2^53 + 1.5: above the tie, up
    {(std::uint64_t{1} << 63) + 1, std::uint64_t{1} << 63, 1},      // 1 + 2^-63: far below a half
    {(std::uint64_t{1} << 63) + (std::uint64_t{1} << 10) + 1, std::uint64_t{1} << 63,
     1 + std::ldexp(1.0, -52)},  // just above the tie 1 + 2^-53: only the remainder tells
    {(std::uint64_t{1} << 63) + (std::uint64_t{1} << 10), std::uint64_t{1} << 63, 1},  // the tie itself: even
};

TEST(nearest_quotient, rounds_the_exact_quotient_once) {
    for (const quotient_case& c : quotient_cases)
        EXPECT_EQ(nearest_quotient(c.dividend, c.divisor), c.nearest) << c.dividend << " / " << c.divisor;
}

}  // namespace
}  // namespace numbers
