#pragma once
// How far the pitch that whole settings make lies from the ratio asked for,
// in cents: what the detune's 50/63-cent steps leave over.
#include "calculator/voice_settings.hpp"

namespace calculator {

// 1200 x log2(p / calc_harm), p the exact pitch of harmonic base_harm with
// these settings (not its rounded double): below zero when the settings sound
// flat of the ratio. Preconditions: calc_harm > 0, check_settings gives none.
double error_cents(double calc_harm, const voice_settings& settings);

}  // namespace calculator
