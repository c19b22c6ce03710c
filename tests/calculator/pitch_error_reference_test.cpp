// The pitch that the settings make and its error against exact arithmetic
// (MPFR): the figures the plain-text mode shows, to their last decimal, for
// every two-decimal entry and every setting, and the error's bounds at every
// step edge.
#include "calculator/pitch_error.hpp"

#include <gtest/gtest.h>

#include "numbers/double_bits.hpp"
#include <cstdint>
#include <string>

#include "calculator/transposition.hpp"
#include "calculator/voice_settings.hpp"
#include "numbers/fixed_decimals.hpp"
#include "support/mpfr_caches.hpp"
#include "support/mpfr_number.hpp"
#include "support/two_decimal_entries.hpp"

namespace calculator {
namespace {

using test_support::mpfr_number;

constexpr mpfr_prec_t exact_bits = 256;

// An exact value's text with `decimals` decimals, rounded once, half away
// from zero, as numbers::fixed_decimals writes a double's.
std::string exact_figure(mpfr_number& value, int decimals) {
    unsigned long power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    const bool negative = mpfr_sgn(value.get()) < 0;
    mpfr_number scaled(exact_bits);
    mpfr_mul_ui(scaled.get(), value.get(), power, MPFR_RNDN);
    mpfr_round(scaled.get(), scaled.get());
    mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
    std::string text = std::to_string(mpfr_get_ui(scaled.get(), MPFR_RNDN));
    const auto places = static_cast<std::size_t>(decimals);
    if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
    text.insert(text.size() - places, 1, '.');
    return (negative && text.find_first_not_of("0.") != std::string::npos ? "-" : "") + text;
}

int steps_of(const voice_settings& s) { return 126 * s.transpose + s.detune; }

// 2^(steps / 1512) exactly enough.
void exact_step_power(mpfr_number& power, int steps) {
    mpfr_set_si(power.get(), steps, MPFR_RNDN);
    mpfr_div_ui(power.get(), power.get(), 1512, MPFR_RNDN);
    mpfr_exp2(power.get(), power.get(), MPFR_RNDN);
}

// 1200 log2(pitch / calc_harm) = 50 steps / 63 - 1200 log2(calc_harm / base).
void exact_error(mpfr_number& error, double calc_harm, const voice_settings& s) {
    mpfr_number entry(exact_bits, calc_harm);
    mpfr_div_ui(entry.get(), entry.get(), static_cast<unsigned long>(s.base_harm), MPFR_RNDN);
    mpfr_log2(entry.get(), entry.get(), MPFR_RNDN);
    mpfr_mul_ui(entry.get(), entry.get(), 1200, MPFR_RNDN);
    mpfr_set_si(error.get(), 50L * steps_of(s), MPFR_RNDN);
    mpfr_div_ui(error.get(), error.get(), 63, MPFR_RNDN);
    mpfr_sub(error.get(), error.get(), entry.get(), MPFR_RNDN);
}

voice_settings settings_for(double calc_harm) {
    const transposition_result r = compute_transposition(calc_harm);
    return {.base_harm = static_cast<int>(r.base_harm), .transpose = r.transpose, .detune = r.detune};
}

TEST(error_cents_exact, every_two_decimal_entry_to_the_last_decimal_and_within_a_step) {
    mpfr_number error(exact_bits);
    for (const test_support::two_decimal_entry& e : test_support::two_decimal_entries()) {
        const double entry = e.value;  // as the reader reads it (tested with the reader)
        const voice_settings s = settings_for(entry);
        exact_error(error, entry, s);
        ASSERT_EQ(numbers::fixed_decimals(error_cents(entry, s), 3), exact_figure(error, 3)) << entry;
        // The settings sound flat of the entry by less than a detune step.
        ASSERT_LE(mpfr_sgn(error.get()), 0) << entry;
        mpfr_mul_ui(error.get(), error.get(), 63, MPFR_RNDN);
        ASSERT_GT(mpfr_cmp_si(error.get(), -50), 0) << entry;
    }
}

// A double's successor and predecessor among the positive doubles.
double next_up(double x) { return numbers::bit_cast<double>(numbers::bit_cast<std::uint64_t>(x) + 1); }
double next_down(double x) { return numbers::bit_cast<double>(numbers::bit_cast<std::uint64_t>(x) - 1); }

// The first ratio below 2 whose settings reach `step` (counted from ratio 1),
// by bisection over the doubles, as the screen's arithmetic decides it.
double first_ratio_at(int step) {
    std::uint64_t below = numbers::bit_cast<std::uint64_t>(0.25);
    std::uint64_t above = numbers::bit_cast<std::uint64_t>(2.0) - 1;
    while (below < above) {
        const std::uint64_t middle = below + (above - below) / 2;
        if (steps_of(settings_for(numbers::bit_cast<double>(middle))) >= step) above = middle;
        else below = middle + 1;
    }
    return numbers::bit_cast<double>(below);
}

// Right at the edges the screen's rounded logarithm may settle on the step
// below or above the exact one; the error then shows it. It still says how far
// the settings are from the entry, to its last decimal, and is never more than
// a hair beyond the step's bounds.
TEST(error_cents_exact, next_to_every_step_edge) {
    mpfr_number error(exact_bits);
    for (int step = -3023; step <= 1511; ++step) {
        const double first = first_ratio_at(step);
        for (const double ratio : {next_down(first), first, next_up(first)}) {
            const voice_settings s = settings_for(ratio);
            exact_error(error, ratio, s);
            ASSERT_EQ(numbers::fixed_decimals(error_cents(ratio, s), 3), exact_figure(error, 3)) << ratio;
            ASSERT_LE(mpfr_get_d(error.get(), MPFR_RNDN), 1e-9) << ratio;
            ASSERT_GE(mpfr_get_d(error.get(), MPFR_RNDN), -50.0 / 63 - 1e-9) << ratio;
        }
    }
}

// Every setting: the ratio shown, and where each harmonic lands, to the last
// of six decimals of the exact pitch.
TEST(sounding_ratio_exact, every_setting_and_harmonic_to_six_decimals) {
    mpfr_number power(exact_bits);
    mpfr_number value(exact_bits);
    for (int transpose = -24; transpose <= 12; ++transpose) {
        for (int detune = -63; detune <= 62; ++detune) {
            const int steps = 126 * transpose + detune;
            exact_step_power(power, steps);
            for (const int base : {1, 2, 4, 8, 16}) {
                const voice_settings s{.base_harm = base, .transpose = transpose, .detune = detune};
                mpfr_mul_ui(value.get(), power.get(), static_cast<unsigned long>(base), MPFR_RNDN);
                ASSERT_EQ(numbers::fixed_decimals(sounding_ratio(s), 6), exact_figure(value, 6))
                    << base << " " << transpose << " " << detune;
            }
            const double one = sounding_ratio({.base_harm = 1, .transpose = transpose, .detune = detune});
            for (int h = 1; h <= 63; ++h) {
                mpfr_mul_ui(value.get(), power.get(), static_cast<unsigned long>(h), MPFR_RNDN);
                ASSERT_EQ(numbers::fixed_decimals(h * one, 6), exact_figure(value, 6))
                    << "harmonic " << h << " at " << transpose << " " << detune;
            }
        }
    }
}

}  // namespace
}  // namespace calculator
