#pragma once
// The way back from settings to a pitch: the ratio at which harmonic base_harm
// of a voice sounds with a transpose and a detune, as the synthesizer plays it.
#include <cstdint>

namespace calculator {

struct voice_settings {
    int base_harm = 1;  // 1, 2, 4, 8 or 16
    int transpose = 0;  // -24 .. +12 semitones
    int detune = 0;     // -63 .. +62 steps of 50/63 cent
};

// Which of the three is outside what the calculator gives, the first one found.
enum class settings_fault : std::uint8_t { none, base_harm, transpose, detune };
settings_fault check_settings(const voice_settings& settings);

// base_harm x 2^((100 x transpose + 50/63 x detune) / 1200), correctly rounded
// to a double. Precondition: check_settings gives none.
double sounding_ratio(const voice_settings& settings);

}  // namespace calculator
