// Transpose and detune against the same steps in exact arithmetic (MPFR), on
// the worked entries, on every two-decimal entry and right next to a step.
#include "calculator/transposition.hpp"

#include <gtest/gtest.h>

#include "support/mpfr_caches.hpp"
#include "support/mpfr_number.hpp"
#include "support/two_decimal_entries.hpp"

namespace calculator {
namespace {

using test_support::mpfr_number;

// MPFR at 256 bits is far more than any floor here needs: no result lies within
// 10^-12 of a step, apart from exact results, which MPFR gives exactly.
constexpr mpfr_prec_t exact_bits = 256;

struct exact_shift {
    int transpose;
    int detune;
};

exact_shift exact_shift_of(const mpfr_number& ratio) {
    mpfr_number l(exact_bits);
    mpfr_log2(l.get(), ratio.get(), MPFR_RNDN);
    mpfr_number scratch(exact_bits);
    const auto floor_of = [&scratch] { return static_cast<int>(mpfr_get_si(scratch.get(), MPFR_RNDD)); };
    const auto detune_of = [&](int transpose) {  // floor(63 (1200 l - 100 transpose) / 50)
        mpfr_mul_ui(scratch.get(), l.get(), 1200, MPFR_RNDN);
        mpfr_sub_si(scratch.get(), scratch.get(), 100L * transpose, MPFR_RNDN);
        mpfr_mul_ui(scratch.get(), scratch.get(), 63, MPFR_RNDN);
        mpfr_div_ui(scratch.get(), scratch.get(), 50, MPFR_RNDN);
        return floor_of();
    };
    mpfr_mul_ui(scratch.get(), l.get(), 12, MPFR_RNDN);
    exact_shift e{floor_of(), 0};
    e.detune = detune_of(e.transpose);
    if (e.detune >= 63) e.detune = detune_of(++e.transpose);
    return e;
}

// The entry as typed: hundredths / 100, referred to its band.
exact_shift exact_shift_of_entry(int hundredths, double base_harm) {
    mpfr_number ratio(exact_bits);
    mpfr_set_ui(ratio.get(), static_cast<unsigned long>(hundredths), MPFR_RNDN);
    mpfr_div_ui(ratio.get(), ratio.get(), 100, MPFR_RNDN);
    mpfr_div_d(ratio.get(), ratio.get(), base_harm, MPFR_RNDN);
    return exact_shift_of(ratio);
}

::testing::AssertionResult exact(double calc_harm) {
    const transposition_result r = compute_transposition(calc_harm);
    const exact_shift e = exact_shift_of(mpfr_number(exact_bits, r.ratio));
    if (r.transpose == e.transpose && r.detune == e.detune) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << calc_harm << " gives " << r.transpose << ", " << r.detune
                                         << "; exact arithmetic " << e.transpose << ", " << e.detune;
}

TEST(transposition_exact, worked_entries) {
    for (const double entry : {0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 1.5, 3.0, 2.7, 0.75, 2.31, 12.27, 5.0, 6.17, 0.26,
                               31.99, 1.414213562})
        EXPECT_TRUE(exact(entry));
}

// The entry as typed, not only the double it reads as.
TEST(transposition_exact, every_two_decimal_entry) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const double entry = two_decimal.value;
        const transposition_result r = compute_transposition(entry);
        const exact_shift e = exact_shift_of_entry(two_decimal.hundredths, r.base_harm);
        ASSERT_EQ(r.transpose, e.transpose) << entry;
        ASSERT_EQ(r.detune, e.detune) << entry;
        ASSERT_TRUE(exact(entry));
    }
}

// A ratio right at a detune step (63 x cents_rest / 50 within 10^-13 of -33),
// where a host library's log2 that is off by one unit gives -34
// (transposition_test.cpp checks the -33 on every build).
TEST(transposition_exact, a_ratio_next_to_a_detune_step) { EXPECT_TRUE(exact(0.3286995234350638)); }

}  // namespace
}  // namespace calculator
