// The power-of-ten table and decimal scaling against IEEE extended arithmetic
// as MPFR emulates it, on every host.
#include "numbers/ten_powers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/extended_reference.hpp"
#include "support/mpfr_caches.hpp"

namespace numbers {
namespace {

// 10^(8 * 2^i), correctly rounded.
extended nearest_binary_power(std::size_t i) {
    return test_support::reference_decimal("1e" + std::to_string(8 << i));
}

TEST(ten_power_table, large_powers_are_the_nearest_extended_values) {
    const ten_powers& table = ten_power_table();
    for (std::size_t i = 0; i < 10; ++i) {
        const extended nearest = nearest_binary_power(i);
        EXPECT_FALSE(table.binary[i].negative()) << i;
        EXPECT_EQ(table.binary[i].biased_exponent(), nearest.biased_exponent()) << i;
        EXPECT_EQ(table.binary[i].significand(), nearest.significand()) << i;
    }
}

// Each step rounds on its own: the result is that of the described chain of
// rounded products, worked out here in the reference's extended arithmetic.
TEST(scale10, matches_the_chain_of_rounded_products) {
    extended exact[8];
    for (std::uint64_t i = 0, p = 1; i < 8; ++i, p *= 10) exact[i] = extended::from_uint(p);
    extended binary[10];
    for (std::size_t i = 0; i < 10; ++i) binary[i] = nearest_binary_power(i);
    const auto times = [](const extended& a, const extended& b) { return test_support::reference_multiply(a, b).value; };
    const auto over = [](const extended& a, const extended& b) { return test_support::reference_divide(a, b).value; };

    std::mt19937_64 random(11);
    for (int n = -12287; n <= 12287; n += 1 + static_cast<int>(random() % 3)) {
        const double x = 1.0 + static_cast<double>(random() % 1000000) / 1e6;
        extended value = extended::from_double(x);
        int m = n;
        if (m > 4096) {
            value = times(value, binary[9]);
            m -= 4096;
        } else if (m < -4096) {
            value = over(value, binary[9]);
            m += 4096;
        }
        if (m != 0) {
            const int count = m > 0 ? m : -m;
            extended p = exact[count % 8];
            for (int i = 0; i < 10; ++i) {
                if (((count / 8) >> i) & 1) p = times(p, binary[i]);
            }
            value = m > 0 ? times(value, p) : over(value, p);
        }
        pending_float_error faults;
        const extended got = scale10(extended::from_double(x), n, faults);
        if (got.is_finite()) {
            ASSERT_EQ(got.significand(), value.significand()) << x << "e" << n;
            ASSERT_EQ(got.biased_exponent(), value.biased_exponent()) << x << "e" << n;
        } else {
            ASSERT_FALSE(value.is_finite()) << x << "e" << n;  // infinite in the reference as well
            ASSERT_EQ(faults.peek(), error_number::overflow);
        }
    }
}

}  // namespace
}  // namespace numbers
