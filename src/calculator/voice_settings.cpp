#include "calculator/voice_settings.hpp"

#include "numbers/step_power.hpp"

namespace calculator {
namespace {

// A semitone is 100 cents; a detune step 50/63 cent: 126 detune steps make a
// semitone, and the pitch is 2^((126 x transpose + detune) / 1512).
constexpr int steps_per_semitone = numbers::steps_per_octave / 12;

}  // namespace

settings_fault check_settings(const voice_settings& s) {
    const int b = s.base_harm;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16) return settings_fault::base_harm;
    if (s.transpose < -24 || s.transpose > 12) return settings_fault::transpose;
    if (s.detune < -63 || s.detune > 62) return settings_fault::detune;
    return settings_fault::none;
}

double sounding_ratio(const voice_settings& s) {
    // A power of two times the correctly rounded step power: exact.
    return static_cast<double>(s.base_harm) * numbers::two_to_steps(steps_per_semitone * s.transpose + s.detune);
}

}  // namespace calculator
