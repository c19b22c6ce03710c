// The logarithm against MPFR's correctly rounded log2: equal bit for bit on
// every ratio the calculator can meet near a result's edge, on every
// two-decimal entry and on a million random ratios. (exact_log2_test.cpp holds
// what needs no reference: powers of two, values outside the range.)
#include "numbers/exact_log2.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "numbers/double_bits.hpp"
#include "numbers/log2/pass.hpp"
#include "numbers/log2/table_pass.hpp"
#include "support/mpfr_caches.hpp"
#include "support/mpfr_number.hpp"
#include "support/two_decimal_entries.hpp"

namespace numbers {
namespace {

using test_support::mpfr_number;

// MPFR rounds its log2 to a 53-bit result correctly; every result here is a
// normal double, so that is the double.
class reference_log2 {
public:
    double operator()(double x) {
        mpfr_set_d(argument_.get(), x, MPFR_RNDN);
        mpfr_log2(result_.get(), argument_.get(), MPFR_RNDN);
        return result_.nearest_double();
    }

private:
    mpfr_number argument_{53};
    mpfr_number result_{53};
};

struct differences {
    std::size_t count = 0;
    std::size_t first = 0;  // index of the first one
};

differences compare_range(const std::vector<double>& ratios, std::size_t begin, std::size_t end) {
    reference_log2 reference;
    differences d;
    for (std::size_t i = begin; i < end; ++i) {
        if (bits_of(exact_log2(ratios[i])) == bits_of(reference(ratios[i]))) continue;
        if (d.count++ == 0) d.first = i;
    }
    return d;
}

// Every ratio compared, the big sets split over the processors; the count of
// differences and the first of them.
::testing::AssertionResult correctly_rounded(const std::vector<double>& ratios) {
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<differences> found(parts);
    std::vector<std::thread> workers;
    for (std::size_t part = 0; part < parts; ++part) {
        workers.emplace_back([&, part] {
            found[part] = compare_range(ratios, ratios.size() * part / parts, ratios.size() * (part + 1) / parts);
            test_support::free_thread_caches();
        });
    }
    for (std::thread& w : workers) w.join();

    std::size_t wrong = 0;
    for (const differences& d : found) wrong += d.count;
    if (wrong == 0) return ::testing::AssertionSuccess();
    const auto first = std::find_if(found.begin(), found.end(), [](const differences& d) { return d.count > 0; });
    const double x = ratios[first->first];
    return ::testing::AssertionFailure() << wrong << " of " << ratios.size() << " differ, the first at "
                                         << std::hexfloat << x << ": " << exact_log2(x) << " instead of "
                                         << reference_log2{}(x);
}

constexpr double lowest_ratio = 0.25;
constexpr double ratio_limit = 2;

std::vector<double> two_decimal_ratios() {
    std::vector<double> ratios;
    for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) {
        double ratio = entry.value;
        while (ratio >= ratio_limit) ratio /= 2;
        ratios.push_back(ratio);
    }
    return ratios;
}

// The transpose changes at 2^(k/12) and the detune at 2^(k/12 + j/1512): all
// edges are 2^(n/1512), n = -3024 (ratio 0.25) to 1511. Each edge's nearest
// double and the 40 doubles on either side.
std::vector<double> step_edge_ratios() {
    std::vector<double> ratios;
    mpfr_number exponent(256);
    mpfr_number edge(53);
    for (int n = -3024; n <= 1511; ++n) {
        mpfr_set_si(exponent.get(), n, MPFR_RNDN);
        mpfr_div_ui(exponent.get(), exponent.get(), 1512, MPFR_RNDN);
        mpfr_exp2(edge.get(), exponent.get(), MPFR_RNDN);
        const std::uint64_t middle = bits_of(edge.nearest_double());
        for (std::uint64_t bits = middle - 40; bits <= middle + 40; ++bits) ratios.push_back(double_from_bits(bits));
    }
    return ratios;
}

// Every binade of the range alike: uniform over the bit patterns.
std::vector<double> random_ratios(std::size_t count) {
    std::mt19937_64 random(20261223);
    const std::uint64_t low = bits_of(lowest_ratio);
    const std::uint64_t span = bits_of(ratio_limit) - low;
    std::vector<double> ratios(count);
    for (double& x : ratios) x = double_from_bits(low + random() % span);
    return ratios;
}

// 1 and its neighbours, where the logarithm is smallest and every bit counts.
std::vector<double> ratios_next_to_one() {
    std::vector<double> ratios;
    for (std::uint64_t k = 1; k <= 2000; ++k) {
        ratios.push_back(double_from_bits(bits_of(1.0) + k));
        ratios.push_back(double_from_bits(bits_of(1.0) - k));
    }
    for (int shift = 1; shift <= 52; ++shift) {
        ratios.push_back(1 + std::ldexp(1.0, -shift));
        ratios.push_back(1 - std::ldexp(1.0, -shift - 1));
    }
    return ratios;
}

TEST(exact_log2, correctly_rounded_at_every_step_edge) {
    const std::vector<double> ratios = step_edge_ratios();
    ASSERT_EQ(ratios.size(), 4536U * 81U);
    EXPECT_TRUE(correctly_rounded(ratios));
}

TEST(exact_log2, correctly_rounded_for_every_two_decimal_ratio) {
    EXPECT_TRUE(correctly_rounded(two_decimal_ratios()));
}

TEST(exact_log2, correctly_rounded_for_a_million_random_ratios) {
    EXPECT_TRUE(correctly_rounded(random_ratios(1'000'000)));
}

TEST(exact_log2, correctly_rounded_next_to_one) { EXPECT_TRUE(correctly_rounded(ratios_next_to_one())); }

TEST(exact_log2, correctly_rounded_far_outside_the_range) {
    std::vector<double> values{std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min() * 1.5, 1e-300, 0.1, 3, 10, 1e300,
                               std::numeric_limits<double>::max()};
    for (const double x : random_ratios(1000)) values.push_back(std::ldexp(x, 700));
    EXPECT_TRUE(correctly_rounded(values));
}

// The error bound that each pass's rounding relies on: the exact |log2 x|
// lies within that many units of the last place of the assembled magnitude.
template <std::size_t limbs>
::testing::AssertionResult within_bound(double x) {
    const log2_steps::assembled_log2<limbs> a = log2_steps::run_pass<limbs>(log2_steps::reduce(x)).assembled;
    mpfr_number magnitude(32 * (limbs + 1));
    mpfr_set_ui(magnitude.get(), 0, MPFR_RNDN);
    for (std::size_t i = limbs + 1; i-- > 0;) {
        mpfr_mul_2ui(magnitude.get(), magnitude.get(), 32, MPFR_RNDN);
        mpfr_add_ui(magnitude.get(), magnitude.get(), a.magnitude.limb[i], MPFR_RNDN);
    }
    mpfr_number exact(32 * limbs + 200, x);
    mpfr_log2(exact.get(), exact.get(), MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    mpfr_mul_2si(exact.get(), exact.get(), a.point, MPFR_RNDN);
    mpfr_sub(exact.get(), exact.get(), magnitude.get(), MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    if (mpfr_cmp_ui(exact.get(), log2_steps::assembled_error_bound) < 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << x << " is off by " << mpfr_get_d(exact.get(), MPFR_RNDN)
                                         << " units at " << 32 * limbs << " bits";
}

// The same for the first pass, from the table, at 94 fraction bits.
::testing::AssertionResult within_table_bound(double x) {
    const log2_steps::table_log2 a = log2_steps::assemble_from_table(log2_steps::reduce(x));
    if (!a.taken) return ::testing::AssertionSuccess();  // left to the full passes
    mpfr_number magnitude(128);
    mpfr_set_ui(magnitude.get(), 0, MPFR_RNDN);
    for (std::size_t i = 4; i-- > 0;) {
        mpfr_mul_2ui(magnitude.get(), magnitude.get(), 32, MPFR_RNDN);
        mpfr_add_ui(magnitude.get(), magnitude.get(), a.magnitude.limb[i], MPFR_RNDN);
    }
    mpfr_number exact(300, x);
    mpfr_log2(exact.get(), exact.get(), MPFR_RNDN);
    if ((mpfr_sgn(exact.get()) < 0) != a.negative)
        return ::testing::AssertionFailure() << std::hexfloat << x << ": the table pass has the wrong sign";
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    mpfr_mul_2si(exact.get(), exact.get(), log2_steps::fraction_bits<3>, MPFR_RNDN);
    mpfr_sub(exact.get(), exact.get(), magnitude.get(), MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    if (mpfr_cmp_ui(exact.get(), log2_steps::table_error_bound) < 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << x << " is off by " << mpfr_get_d(exact.get(), MPFR_RNDN)
                                         << " units in the table pass";
}

TEST(exact_log2, every_pass_keeps_its_error_bound) {
    std::vector<double> ratios = two_decimal_ratios();
    for (std::uint64_t k = 1; k <= 100; ++k) {
        ratios.push_back(double_from_bits(bits_of(1.0) + k));
        ratios.push_back(double_from_bits(bits_of(1.0) - k));
    }
    for (const double x : random_ratios(1000)) ratios.push_back(x);
    for (const double x : {1e-300, 1e300, 3.0}) ratios.push_back(x);
    for (const double x : ratios) {
        if (log2_steps::reduce(x).power_of_two) continue;
        ASSERT_TRUE(within_table_bound(x));
        ASSERT_TRUE(within_bound<3>(x));
        ASSERT_TRUE(within_bound<8>(x));
        ASSERT_TRUE(within_bound<16>(x));
    }
}

}  // namespace
}  // namespace numbers
