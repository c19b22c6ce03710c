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
#include "numbers/log2/fast_pass.hpp"
#include "numbers/log2/round.hpp"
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

// The ratios of the range whose log2 lies nearest to a midpoint between two
// doubles, found by tests/tools/log2_hard_cases over 3e8 random ratios (the
// nearest 5.4e-10 of a unit away), with MPFR's correctly rounded log2. The
// fast pass must leave each of them to the integer passes or decide it right.
constexpr rounding_case nearest_to_a_midpoint[] = {
    {0x1.14064ac49b426p+1, 0x1.1bd0ad9be5662p+0},  {0x1.f99d9f5167b65p+0, 0x1.f6bb44706cf64p-1},
    {0x1.be432734dcd41p+0, 0x1.9a7ebcbb3f2a8p-1},  {0x1.d39c674ae23e4p-1, -0x1.0bf344eee2132p-3},
    {0x1.bce3b644dd5fbp-2, -0x1.33e3ef57a33e4p+0}, {0x1.f2212d210296fp+2, 0x1.7aeda4d7824d6p+1},
    {0x1.70d1474a6f129p+2, 0x1.436cfaa67c56ep+1},  {0x1.b11bf1f4ff38bp+4, 0x1.308caff904d22p+2},
    {0x1.1b6a4a317a2e3p+1, 0x1.2592ef4cd705dp+0},  {0x1.ecd3e71531017p+4, 0x1.3c79e43a5e015p+2},
    {0x1.9129bc453e1cp+4, 0x1.29799114aa72ap+2},   {0x1.211a5d34b5b08p+4, 0x1.0b3a67681220cp+2},
    {0x1.b493cb4619bf5p-1, -0x1.d6d948b2ac3d1p-3}, {0x1.8a101835a2caap+0, 0x1.3e9bbf4f784aep-1},
    {0x1.77621fbf0abffp+1, 0x1.8d5e55135f5c4p+0},  {0x1.4b6facef4077fp+0, 0x1.7d8794f0782afp-2},
    {0x1.05b4086e2e6f4p+0, 0x1.04685fbd6f125p-5},  {0x1.fca8998f88c84p+3, 0x1.feca77ee2a818p+1},
    {0x1.93733daf8714ap+0, 0x1.4fff8fa67a8acp-1},  {0x1.56bd114e747fbp-2, -0x1.943ba94d6ba05p+0},
    {0x1.8ec7c7ce2b028p+1, 0x1.a3b309f1dfe62p+0},  {0x1.6b10d9c87422p+0, 0x1.0217bbae836d8p-1},
    {0x1.440017fc3b57ep+3, 0x1.ab80421f9cda9p+1},  {0x1.bba47fd0b8b23p+4, 0x1.32c4ac7bc1de2p+2},
};

// The logarithm's result, and the fast pass's where it decides: both MPFR's.
void expect_rounded_by_every_pass(const rounding_case& c) {
    EXPECT_EQ(bits_of(exact_log2(c.ratio)), bits_of(c.log2)) << std::hexfloat << c.ratio;
    const log2_steps::fast_log2 fast = log2_steps::run_fast_pass(c.ratio);
    if (fast.decided) {
        EXPECT_EQ(bits_of(fast.nearest), bits_of(c.log2)) << std::hexfloat << c.ratio;
    }
}

TEST(exact_log2, correctly_rounded_next_to_a_midpoint) {
    for (const rounding_case& c : nearest_to_a_midpoint) expect_rounded_by_every_pass(c);
}

// Ratios next to 1, where the fast pass has the series alone, whose fast
// result lies on the wrong side of a midpoint (found by
// tests/tools/log2_hard_cases --margin), with MPFR's correctly rounded log2:
// only the pass's margin keeps it from deciding them wrongly.
constexpr rounding_case beyond_the_bare_fast_result[] = {
    {0x1.ffe090124f54cp-1, -0x1.6ae0cb0095885p-12}, {0x1.ffc0a3617962dp-1, -0x1.6dbc42960315dp-11},
    {0x1.ffc8211f66598p-1, -0x1.427c5b785d88fp-11}, {0x1.ffca22889fcd9p-1, -0x1.36e85597026d9p-11},
    {0x1.0036aedc5f09bp+0, 0x1.3b6ea9fadfa01p-10},  {0x1.002b56483e602p+0, 0x1.f4030278eb4f1p-11},
    {0x1.0028cae0398e8p+0, 0x1.d6a99639f1d21p-11},  {0x1.003307704868dp+0, 0x1.265ce5ee3774bp-10},
    {0x1.ffcb058f77979p-1, -0x1.31c9adc56ca8bp-11}, {0x1.003d5d36e696cp+0, 0x1.61f402035e5dfp-10},
    {0x1.003b89dc42966p+0, 0x1.576d7ee995e47p-10},  {0x1.ffe7e86c5a398p-1, -0x1.16160080a0da9p-12},
};

TEST(exact_log2, correctly_rounded_where_the_fast_result_alone_is_not) {
    for (const rounding_case& c : beyond_the_bare_fast_result) expect_rounded_by_every_pass(c);
}

// The fast pass's decision: hi stands only when every value within err of
// hi + lo rounds to it, lying between the midpoints around hi (or on one
// that rounds to hi, being even).
TEST(exact_log2_fast_pass, decides_only_clear_of_a_midpoint) {
    struct decision_case {
        double hi, lo, err;
        bool decided;
    };
    constexpr double half = 0x1p-53;  // half the gap on each side of 1.5
    const decision_case cases[] = {
        {1.5, 0, half / 2, true},
        {1.5, half / 2, half / 4, true},
        {1.5, half / 2, half / 2 + 0x1p-90, false},  // reaches past the midpoint above
        {1.5, half / 2, half / 2, true},             // touches it, and it rounds to the even 1.5
        {1.5 + 0x1p-52, half / 2, half / 2, false},  // but not to an odd hi
        {1.5, half - 0x1p-80, 0x1p-79, false},       // within err of it
        {1.5, half - 0x1p-80, 0x1p-81, true},
        {1.5, -(half - 0x1p-80), 0x1p-79, false},    // and below
        {1.5, -(half - 0x1p-80), 0x1p-81, true},
        {-1.5, half - 0x1p-80, 0x1p-79, false},      // the same for a negative result
        {-1.5, -(half - 0x1p-80), 0x1p-81, true},
        {2.0, 2 * half - 0x1p-78, 0x1p-80, true},      // above 2 the gap is twice that at 1.5,
        {2.0, -(2 * half - 0x1p-78), 0x1p-80, false},  // below it half that
        {2.0, -half + 0x1p-80, 0x1p-81, true},
        {2.0, -half - 0x1p-80, 0x1p-81, false},
    };
    for (const decision_case& c : cases) {
        const log2_steps::fast::rounding r = log2_steps::fast::round_within(c.hi, c.lo, c.err);
        EXPECT_EQ(r.decided && r.nearest == c.hi, c.decided)
            << std::hexfloat << c.hi << " + " << c.lo << " within " << c.err;
    }
}

// The integer passes' rounding: a remainder within the error bound of the
// half is left undecided, whichever side of it the remainder lies.
TEST(exact_log2_rounding, leaves_a_remainder_within_the_error_of_the_half_undecided) {
    using log2_steps::wide;
    // 1.5 * 2^64 with 12 bits below the 53 kept: a half of 2^11.
    const wide<3> candidate = log2_steps::shift_left(wide<3>::from(std::uint64_t{3} << 51), 12);
    struct remainder_case {
        std::int64_t from_half;
        std::uint64_t error;
        bool decided;
    };
    const remainder_case cases[] = {
        {-4, 3, true}, {-3, 3, false}, {-1, 3, false}, {1, 3, false}, {3, 3, false}, {4, 3, true},
        {-400, 3, true}, {400, 3, true}, {-1, 0, true}, {1, 0, true},
    };
    for (const remainder_case& c : cases) {
        const std::uint64_t remainder = static_cast<std::uint64_t>(2048 + c.from_half);
        const wide<3> magnitude = log2_steps::add(candidate, wide<3>::from(remainder));
        const log2_steps::rounded_log2 r = log2_steps::round_to_double(false, magnitude, 64, c.error);
        EXPECT_EQ(r.decided, c.decided) << "half " << c.from_half << ", error " << c.error;
        EXPECT_EQ(r.nearest, c.from_half > 0 ? 1.5 + 0x1p-52 : 1.5) << "half " << c.from_half;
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
