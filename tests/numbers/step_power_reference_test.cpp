// The settings' pitch against MPFR: every power 2^(n/1512) a voice can be set
// to is the nearest double to the exact one.
#include "numbers/step_power.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>

namespace numbers {
namespace {

// 2^n is exact in MPFR at this precision; its 1512th root rounded once to 53
// bits is the nearest double.
double reference_two_to_steps(int steps) {
    mpfr_t power;
    mpfr_t root;
    mpfr_init2(power, 64);
    mpfr_init2(root, 53);
    mpfr_set_ui_2exp(power, 1, steps, MPFR_RNDN);
    mpfr_rootn_ui(root, power, steps_per_octave, MPFR_RNDN);
    const double d = mpfr_get_d(root, MPFR_RNDN);
    mpfr_clear(power);
    mpfr_clear(root);
    return d;
}

TEST(two_to_steps, is_correctly_rounded_over_every_setting_and_beyond) {
    // Transpose -24 .. +12 and detune -63 .. +62 with bases up to 16 span
    // about -3100 .. +7600 steps; the table repeats every 1512.
    for (int steps = -4 * steps_per_octave; steps <= 6 * steps_per_octave; ++steps)
        ASSERT_EQ(two_to_steps(steps), reference_two_to_steps(steps)) << steps;
}

TEST(two_to_steps, is_exact_at_whole_octaves) {
    for (int octave = -30; octave <= 30; ++octave)
        EXPECT_EQ(two_to_steps(octave * steps_per_octave), std::ldexp(1.0, octave));
}

}  // namespace
}  // namespace numbers
