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
#include "numbers/log2/fast_pass.hpp"
#include "numbers/log2/integer_log2.hpp"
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

// The logarithm as the program builds it, or by its passes in integers alone
// (all that a build without the fast pass has).
using log2_function = double (*)(double);

differences compare_range(log2_function log2, const std::vector<double>& ratios, std::size_t begin, std::size_t end) {
    reference_log2 reference;
    differences d;
    for (std::size_t i = begin; i < end; ++i) {
        if (bits_of(log2(ratios[i])) == bits_of(reference(ratios[i]))) continue;
        if (d.count++ == 0) d.first = i;
    }
    return d;
}

// Every ratio compared, the big sets split over the processors; the count of
// differences and the first of them.
::testing::AssertionResult correctly_rounded(const std::vector<double>& ratios, log2_function log2 = exact_log2) {
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<differences> found(parts);
    std::vector<std::thread> workers;
    for (std::size_t part = 0; part < parts; ++part) {
        workers.emplace_back([&, part] {
            found[part] = compare_range(log2, ratios, ratios.size() * part / parts, ratios.size() * (part + 1) / parts);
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
                                         << std::hexfloat << x << ": " << log2(x) << " instead of "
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

// Random ratios from 1 - 2^-11 to 1 + 2^-10, where the fast pass has the
// series alone and its margin is widest against the result's last place: a
// pass that trusted its result without the margin would round some of these
// the wrong way.
std::vector<double> random_ratios_next_to_one(std::size_t count) {
    std::mt19937_64 random(20261225);
    const std::uint64_t low = bits_of(1 - 0x1p-11);
    const std::uint64_t span = bits_of(1 + 0x1p-10) - low;
    std::vector<double> ratios(count);
    for (double& x : ratios) x = double_from_bits(low + random() % span);
    return ratios;
}

TEST(exact_log2, correctly_rounded_for_random_ratios_next_to_one) {
    EXPECT_TRUE(correctly_rounded(random_ratios_next_to_one(200'000)));
}

TEST(exact_log2, correctly_rounded_far_outside_the_range) {
    std::vector<double> values{std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min() * 1.5, 1e-300, 0.1, 3, 10, 1e300,
                               std::numeric_limits<double>::max()};
    for (const double x : random_ratios(1000)) values.push_back(std::ldexp(x, 700));
    EXPECT_TRUE(correctly_rounded(values));
}

// The web page's build leaves the fast pass out: its passes in integers must
// then give every result themselves, not only the few the fast pass declines.
TEST(exact_log2_integer_passes, correctly_rounded_on_their_own) {
    EXPECT_TRUE(correctly_rounded(step_edge_ratios(), log2_steps::integer_log2));
    EXPECT_TRUE(correctly_rounded(two_decimal_ratios(), log2_steps::integer_log2));
    EXPECT_TRUE(correctly_rounded(random_ratios(200'000), log2_steps::integer_log2));
    EXPECT_TRUE(correctly_rounded(ratios_next_to_one(), log2_steps::integer_log2));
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

// The fast pass's bound: the exact log2 x lies within the error it gives of
// its sum + rest, and where it decides, its nearest is MPFR's double.
::testing::AssertionResult within_fast_bound(double x) {
    const log2_steps::fast_log2 fast = log2_steps::run_fast_pass(x);
    mpfr_number exact(300, x);
    mpfr_log2(exact.get(), exact.get(), MPFR_RNDN);
    if (fast.decided && bits_of(fast.nearest) != bits_of(mpfr_get_d(exact.get(), MPFR_RNDN)))
        return ::testing::AssertionFailure() << std::hexfloat << x << ": the fast pass decides " << fast.nearest;
    mpfr_sub_d(exact.get(), exact.get(), fast.sum, MPFR_RNDN);
    mpfr_sub_d(exact.get(), exact.get(), fast.rest, MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    if (mpfr_cmp_d(exact.get(), fast.error) < 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << x << " is off by " << mpfr_get_d(exact.get(), MPFR_RNDN)
                                         << " in the fast pass, beyond its bound " << fast.error;
}

// Both ends of every entry's span of significands, the farthest the reduced
// argument gets from 0, in the octaves the calculator meets and at the ends of
// the format, besides the ratios the other tests take.
std::vector<double> fast_pass_ratios() {
    std::vector<double> ratios = two_decimal_ratios();
    for (const double x : random_ratios(100'000)) ratios.push_back(x);
    for (const double x : random_ratios_next_to_one(100'000)) ratios.push_back(x);
    for (const double x : ratios_next_to_one()) ratios.push_back(x);
    for (std::uint64_t i = 0; i < log2_steps::fast_table_size; ++i) {
        const std::uint64_t first = bits_of(1.0) + (i << (52 - log2_steps::fast_table_bits));
        const std::uint64_t last = first + (std::uint64_t{1} << (52 - log2_steps::fast_table_bits)) - 1;
        for (const std::uint64_t bits : {first, first + 1, last - 1, last}) {
            for (const int octaves : {-1022, -3, -2, -1, 0, 1, 2, 4, 1023}) {
                ratios.push_back(std::ldexp(double_from_bits(bits), octaves));
            }
        }
    }
    return ratios;
}

TEST(exact_log2_fast_pass, keeps_its_error_bound) {
    for (const double x : fast_pass_ratios()) {
        if (x == 1) continue;  // exact, with a bound of 0
        ASSERT_TRUE(within_fast_bound(x));
    }
}

// What the fast pass's error bound takes from its table: each entry's log2 L
// as a multiple of 2^-43 and a rest within 2^-98 of the exact value; its
// reciprocal keeping t within 2^-10.99 of 0 over the entry's significands
// (2^-10 at the first and the last entry, whose L is 0 and 1); and, with the
// octaves next to 0 and -1, L and L - 1 either 0 or farther from 0 than the
// series by 2^-10.48.
TEST(exact_log2_fast_pass, table_keeps_what_the_bound_takes) {
    mpfr_number exact(320);
    mpfr_number t(320);
    for (int i = 0; i < log2_steps::fast_table_size; ++i) {
        const log2_steps::fast_table_entry& entry = log2_steps::fast_table[i];
        const double hi_units = std::ldexp(entry.log2_hi, log2_steps::fast_table_hi_bits);
        ASSERT_EQ(hi_units, std::floor(hi_units)) << i;
        mpfr_set_ui(exact.get(), static_cast<unsigned long>(entry.reciprocal), MPFR_RNDN);
        mpfr_log2(exact.get(), exact.get(), MPFR_RNDN);
        mpfr_ui_sub(exact.get(), 20, exact.get(), MPFR_RNDN);
        mpfr_sub_d(exact.get(), exact.get(), entry.log2_hi, MPFR_RNDN);
        mpfr_sub_d(exact.get(), exact.get(), entry.log2_lo, MPFR_RNDN);
        ASSERT_LE(std::fabs(mpfr_get_d(exact.get(), MPFR_RNDN)), 0x1p-98) << i;

        const bool end = i == 0 || i == log2_steps::fast_table_size - 1;
        ASSERT_EQ(end, entry.log2_hi == 0 || entry.log2_hi == 1) << i;
        const double t_limit = end ? 0x1p-10 : std::exp2(-10.99);
        double t_size = 0;
        for (const double m : {1 + std::ldexp(i, -10), 1 + std::ldexp(i + 1, -10) - 0x1p-52}) {
            mpfr_set_d(t.get(), m, MPFR_RNDN);
            mpfr_mul_ui(t.get(), t.get(), static_cast<unsigned long>(entry.reciprocal), MPFR_RNDN);
            mpfr_div_2ui(t.get(), t.get(), 20, MPFR_RNDN);
            mpfr_sub_ui(t.get(), t.get(), 1, MPFR_RNDN);
            t_size = std::max(t_size, std::fabs(mpfr_get_d(t.get(), MPFR_RNDN)));
        }
        ASSERT_LT(t_size, t_limit) << i;
        for (const double head : {entry.log2_hi, entry.log2_hi - 1}) {
            if (head == 0) continue;
            ASSERT_GT(std::fabs(head) - 1.4427 * t_size, std::exp2(-10.48)) << i;
        }
    }
}

// And from 1/ln 2: a head of 27 bits whose product with the reduced
// argument's head is exact, its rest within 2^-81, and each coefficient the
// nearest double.
TEST(exact_log2_fast_pass, constants_of_the_series) {
    namespace fast = log2_steps::fast;
    mpfr_number inverse_ln2(320);
    mpfr_const_log2(inverse_ln2.get(), MPFR_RNDN);
    mpfr_ui_div(inverse_ln2.get(), 1, inverse_ln2.get(), MPFR_RNDN);
    const double head_units = std::ldexp(fast::inverse_ln2_head, 26);
    EXPECT_EQ(head_units, std::floor(head_units));
    mpfr_number rest(320);
    mpfr_sub_d(rest.get(), inverse_ln2.get(), fast::inverse_ln2_head, MPFR_RNDN);
    mpfr_sub_d(rest.get(), rest.get(), fast::inverse_ln2_rest, MPFR_RNDN);
    EXPECT_LE(std::fabs(mpfr_get_d(rest.get(), MPFR_RNDN)), 0x1p-81);
    EXPECT_EQ(bits_of(fast::inverse_ln2), bits_of(mpfr_get_d(inverse_ln2.get(), MPFR_RNDN)));
    for (int n = 2; n <= 7; ++n) {
        mpfr_number coefficient(320);
        mpfr_div_si(coefficient.get(), inverse_ln2.get(), n % 2 == 0 ? -n : n, MPFR_RNDN);
        EXPECT_EQ(bits_of(fast::series_coefficient[n]), bits_of(mpfr_get_d(coefficient.get(), MPFR_RNDN))) << n;
    }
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
