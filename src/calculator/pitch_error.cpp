#include "calculator/pitch_error.hpp"

#include "numbers/exact_log2.hpp"
#include "numbers/step_power.hpp"

namespace calculator {
namespace {

constexpr double cents_per_octave = 1200;
constexpr double detune_cents = 50;  // 63 detune steps
constexpr double detune_steps = 63;

}  // namespace

// The same bits on every platform: each step is either exact, one IEEE 754
// operation on doubles rounded to nearest (which the standard fixes to the
// bit, and which the build never fuses into a multiply-add: -ffp-contract=off;
// every target computes in double registers, none in x87's wider ones), or
// the project's own correctly rounded logarithm. Nothing comes from the
// host's exp2, log2 or pow.
//
// Near enough for three decimals: the settings' cents are 50 n / 63 rounded
// once (at most about 2^-42 off for the 2400 cents a voice spans), the
// entry's 1200 log2(ratio) is off by less than two of its units in the last
// place, and the difference of two numbers so close is exact (Sterbenz's
// lemma), or below a cent off by no more than 2^-53.
// Together some 10^-12 cent, far from the 0.0005 that could move a third
// decimal except on a value that lies within that of a rounding half; the
// tests compare every two-decimal entry with MPFR's exact figure.
double error_cents(double calc_harm, const voice_settings& settings) {
    const int steps = (numbers::steps_per_octave / 12) * settings.transpose + settings.detune;
    const double settings_cents = detune_cents * steps / detune_steps;  // 50 x steps is exact
    const double ratio = calc_harm / settings.base_harm;              // exact: a power of two
    const double entry_cents = cents_per_octave * numbers::exact_log2(ratio);
    return settings_cents - entry_cents;
}

}  // namespace calculator
