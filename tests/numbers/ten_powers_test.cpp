// The power-of-ten table and decimal scaling.
#include "numbers/ten_powers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace numbers {
namespace {

// The significand includes the leading one as its top bit. For 10^8 the exponent 0x4019 less the
// bias 0x3fff is 26, as 2^26 <= 10^8 < 2^27, and the significand is 10^8 shifted up until its top
// bit is set.
struct extended_bits {
    std::uint16_t exponent;
    std::uint64_t significand;
};

// The nearest extended values to 10^(8*2^i), as the x87's own constants have them.
constexpr extended_bits nearest_powers[10] = {
    {0x4019, 0xbebc200000000000u}, {0x4034, 0x8e1bc9bf04000000u}, {0x4069, 0x9dc5ada82b70b59eu},
    {0x40d3, 0xc2781f49ffcfa6d5u}, {0x41a8, 0x93ba47c980e98ce0u}, {0x4351, 0xaa7eebfb9df9de8eu},
    {0x46a3, 0xe319a0aea60e91c7u}, {0x4d48, 0xc976758681750c17u}, {0x5a92, 0x9e8b3b5dc53d5de5u},
    {0x7525, 0xc46052028a20979bu},
};

TEST(ten_power_table, holds_exact_small_powers_and_nearest_large_ones) {
    const ten_powers& table = ten_power_table();
    std::uint32_t power = 1;
    // The running product starts at 1, so the entry at index i has to be 10^i.
    for (const std::uint32_t entry : table.exact) {
        EXPECT_EQ(entry, power);
        power *= 10;
    }
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_FALSE(table.binary[i].negative()) << i;
        EXPECT_EQ(table.binary[i].biased_exponent(), nearest_powers[i].exponent) << i;
        EXPECT_EQ(table.binary[i].significand(), nearest_powers[i].significand) << i;
    }
    // 10^8 and 10^16 are held exactly and can be compared as integers. From 10^32 on the entries
    // are rounded, because 5^32 needs 75 bits.
    EXPECT_EQ(table.binary[0].integer_magnitude(), 100'000'000u);
    EXPECT_EQ(table.binary[1].integer_magnitude(), 10'000'000'000'000'000u);
    EXPECT_EQ(table.e18.integer_magnitude(), 1'000'000'000'000'000'000u);
    EXPECT_EQ(table.e18, table.e18.rounded_to_integer());
}

TEST(scale10, powers_up_to_ten_to_the_27_are_exact) {
    // 10^n = 5^n * 2^n, and 5^27 still fits 64 bits.
    std::uint64_t five = 1;
    // Multiplying by 2^n moves only the exponent, so 10^n has the significand of 5^n and an
    // exponent n higher: for n = 3, 1000 is 125 x 2^3. The last turn leaves 5^28 in the counter,
    // which wraps past 64 bits but is not used.
    for (int n = 0; n <= 27; ++n) {
        pending_float_error faults;
        const extended got = scale10(extended::from_int(1), n, faults);
        const extended want = extended::from_uint(five);
        EXPECT_EQ(got.significand(), want.significand()) << n;
        EXPECT_EQ(got.biased_exponent(), want.biased_exponent() + n) << n;
        EXPECT_EQ(faults.peek(), 0);
        five *= 5;
    }
}

TEST(scale10, zero_count_and_exact_inverse_steps) {
    pending_float_error faults;
    const extended x = extended::from_double(3.25);
    EXPECT_EQ(scale10(x, 0, faults), x);
    // 4096 is 8 x 2^9, so the result must be the last table entry itself, with no further
    // rounding.
    EXPECT_EQ(scale10(extended::from_int(1), 4096, faults), ten_power_table().binary[9]);
    // A negative count divides by the exact power, here 1000, so there is one rounding in the
    // extended format. Multiplying by 0.001 would bring in the error of that constant too.
    EXPECT_EQ(scale10(extended::from_int(-7), -3, faults).to_double(faults), -0.007);
    EXPECT_EQ(scale10(extended::from_int(25), -1, faults).to_double(faults), 2.5);
    EXPECT_EQ(faults.peek(), 0);
}

TEST(scale10, leaving_the_range_records_overflow_and_underflow_is_silent) {
    struct scale_case {
        double x;
        int n;
        std::uint8_t fault;
        bool zero_result;
    };
    // Counts beyond 4096 either way are applied in two steps. That is why 1e-300 with 5000 works:
    // 10^5000 is out of range, but 10^4096 and then 10^904 are not, and the result is about
    // 10^4700. In the same way -4950 divides by 10^4096 and by 10^854, and reaches a subnormal
    // without a fault.
    const scale_case cases[] = {
        {1.0, 4932, 0, false},                       // 1e4932 still fits
        {1.0, 4933, error_number::overflow, false},  // 1e4933 does not
        {1.0, 12287, error_number::overflow, false},
        {1.0, -4932, 0, false},
        {1.0, -4950, 0, false},  // subnormal
        {1.0, -4951, 0, true},   // below half the smallest subnormal
        // The factor 10^8191 left after the reduction overflows on its own.
        {1.0, -12287, error_number::overflow, true},
        {1e-300, 5000, 0, false},
        // Beyond the callers' reach the table is still never left.
        {1.0, 12288, error_number::overflow, false},
        {1.0, 100000, error_number::overflow, false},
        {1.0, -100000, error_number::overflow, true},
    };
    for (const scale_case& c : cases) {
        pending_float_error faults;
        const extended got = scale10(extended::from_double(c.x), c.n, faults);
        EXPECT_EQ(faults.peek(), c.fault) << c.x << "e" << c.n;
        EXPECT_EQ(got.is_zero(), c.zero_result) << c.x << "e" << c.n;
        // An overflow going up leaves an infinity. Going down it is the divisor that overflows, so
        // the quotient is zero, which zero_result checks.
        if (c.fault == error_number::overflow && c.n > 0) {
            EXPECT_FALSE(got.is_finite());
        }
    }
}

}  // namespace
}  // namespace numbers
