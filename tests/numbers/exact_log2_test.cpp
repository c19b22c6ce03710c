// The logarithm where no reference library is needed, so that it runs on every
// build, the cross and browser builds included: exact at every power of two,
// correctly rounded where a host library's log2 is one unit off, and like the
// standard library outside the positive numbers. exact_log2_reference_test.cpp
// compares it with MPFR on every ratio that matters.
#include "numbers/exact_log2.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numbers/double_bits.hpp"
#include "numbers/log2/quotient.hpp"
#include "numbers/float_status.hpp"

namespace numbers {
namespace {


TEST(exact_log2, exact_at_every_power_of_two) {
    for (int e = -1074; e <= 1023; ++e) ASSERT_EQ(exact_log2(std::ldexp(1.0, e)), e) << e;
    EXPECT_EQ(bits_of(exact_log2(1)), bits_of(0.0));  // +0, not -0
}

// Ratios within 40 units of a step edge, each with MPFR's correctly rounded
// log2; the C library's log2 on the x86-64 development machine gives the
// neighbouring double for each.
struct rounding_case {
    double ratio;
    double log2;
};

constexpr rounding_case hard_cases[] = {
    {0x1.0311cf728f75ap-2, -0x1.fb990ee643ba8p+0}, {0x1.1b6ce8f781f61p-1, -0x1.b4d34d34d3505p-1},
    {0x1.8c41add9b74f3p-1, -0x1.7a94fea53fb02p-2}, {0x1.d703e05931ef2p-1, -0x1.ed097b425ece4p-4},
    {0x1.0bc36c5ae4187p+0, 0x1.097b425ed0a42p-4},  {0x1.1a8472700a401p+0, 0x1.233788cde24c5p-3},
    {0x1.4347aaa1e13bfp+0, 0x1.58b8362e0d94ep-2},  {0x1.c0e136e887108p+0, 0x1.9ed097b425eaap-1},
};

TEST(exact_log2, correctly_rounded_where_a_host_library_is_one_unit_off) {
    for (const rounding_case& c : hard_cases) {
        EXPECT_EQ(bits_of(exact_log2(c.ratio)), bits_of(c.log2)) << std::hexfloat << c.ratio;
    }
}

// floor(remainder * 2^bits / denominator) one bit at a time, for remainder < denominator.
template <std::size_t limbs>
log2_steps::wide<limbs> bitwise_quotient(std::uint64_t remainder, std::uint64_t denominator) {
    log2_steps::wide<limbs> q;
    for (int bit = log2_steps::wide<limbs>::bits; bit-- > 0;) {
        remainder <<= 1;  // below 2^55
        if (remainder >= denominator) {
            remainder -= denominator;
            q.set_bit(bit);
        }
    }
    return q;
}

template <std::size_t limbs>
void expect_exact_quotient(std::uint64_t numerator, std::uint64_t denominator) {
    int scale = 0;
    while (numerator << (scale + 1) < denominator) ++scale;
    const log2_steps::scaled_quotient<limbs> q = log2_steps::divide_scaled<limbs>(numerator, denominator);
    ASSERT_EQ(q.scale, scale) << numerator << " / " << denominator;
    ASSERT_TRUE(q.significand == shift_right(bitwise_quotient<limbs>(numerator << scale, denominator), 2))
        << numerator << " / " << denominator << " in " << limbs << " limbs";
}

// The division step guesses each limb in doubles and corrects it in integers:
// its limbs must be those of exact long division however the guess is off, at
// both ends of the denominators' range, for numerators next to 1 and to the
// denominator, and for random pairs (the table pass's quotients near 1/256
// among them).
TEST(exact_log2, division_step_gives_the_exact_quotient) {
    constexpr std::uint64_t top = (std::uint64_t{1} << 54) - 1;
    const std::uint64_t denominators[] = {2, 3, 7, 255, 1U << 31, (1ULL << 32) + 1, (1ULL << 53) - 1, 1ULL << 53,
                                          (1ULL << 53) + 1, top - 1, top};
    for (const std::uint64_t d : denominators) {
        for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, d / 256, d / 2, d / 2 + 1, d - 2, d - 1}) {
            if (n == 0 || n >= d) continue;
            expect_exact_quotient<3>(n, d);
            expect_exact_quotient<16>(n, d);
        }
    }
    std::mt19937_64 random(54);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t d = 2 + random() % (top - 1);
        const std::uint64_t n = 1 + random() % (i % 2 == 0 ? d - 1 : d / 256 + 1);
        if (n >= d) continue;
        expect_exact_quotient<3>(n, d);
        if (i % 20 == 0) expect_exact_quotient<8>(n, d);
    }
}

// The flags only where the machine keeps them (WebAssembly does not).
TEST(exact_log2, outside_the_positive_numbers_like_the_standard_library) {
    namespace flag = numbers::float_flag;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(exact_log2(0.0), -infinity);
    EXPECT_EQ(exact_log2(-0.0), -infinity);
    if constexpr (flag::in_hardware) {
        EXPECT_NE(std::fetestexcept(flag::division_by_zero), 0);
        EXPECT_EQ(std::fetestexcept(flag::invalid), 0);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(std::isnan(exact_log2(-1)));
    EXPECT_TRUE(std::isnan(exact_log2(-infinity)));
    if constexpr (flag::in_hardware) {
        EXPECT_NE(std::fetestexcept(flag::invalid), 0);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(exact_log2(infinity), infinity);
    EXPECT_TRUE(std::isnan(exact_log2(std::numeric_limits<double>::quiet_NaN())));
    if constexpr (flag::in_hardware) {
        EXPECT_EQ(std::fetestexcept(flag::invalid | flag::division_by_zero), 0);
    }
}

}  // namespace
}  // namespace numbers
