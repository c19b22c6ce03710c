#include "calculator/transposition.hpp"

#include <cfenv>
#include <cmath>
#include <limits>

#include "numbers/exact_log2.hpp"
#include "numbers/float_status.hpp"

namespace calculator {
namespace {

// Upper limits of the bands and the harmonic each band is referred to.
struct band {
    double limit;
    double base_harm;
};
constexpr band bands[] = {{2, 1}, {4, 2}, {8, 4}, {16, 8}, {32, 16}};

constexpr double semitones_per_octave = 12;
constexpr double cents_per_octave = 1200;
constexpr double cents_per_semitone = 100;
constexpr double detune_steps = 63;  // steps per 50 cents, multiplied in first
constexpr double detune_cents = 50;  // then divided by
constexpr std::int16_t carry_threshold = 63;

void notify(const step_observer& after_step, transposition_step step, const step_values& values = {}) {
    if (after_step) after_step(step, values);
}

double band_base(double calc_harm) {
    for (const band& b : bands)
        if (calc_harm < b.limit) return b.base_harm;
    return bands[std::size(bands) - 1].base_harm;  // outside the precondition
}

double cents_left(double log2_ratio, std::int16_t transpose) {
    return cents_per_octave * log2_ratio - cents_per_semitone * transpose;
}

// In steps of 50/63 cent, before the floor.
double detune_in_steps(double cents_rest) { return detune_steps * cents_rest / detune_cents; }

}  // namespace

step_kind kind_of(transposition_step step) {
    switch (step) {
        case transposition_step::ratio: return step_kind::division;
        case transposition_step::transpose:
        case transposition_step::detune:
        case transposition_step::carry_detune: return step_kind::conversion;
        default: return step_kind::arithmetic;
    }
}

std::int16_t floor_to_int16(double value) {
    const double floored = std::floor(value);
    if (!(floored >= std::numeric_limits<std::int16_t>::min() &&
          floored <= std::numeric_limits<std::int16_t>::max())) {
        if constexpr (numbers::float_flag::in_hardware) std::feraiseexcept(numbers::float_flag::invalid);
        return 0;
    }
    return static_cast<std::int16_t>(floored);
}

std::optional<std::int16_t> checked_add(std::int16_t a, std::int16_t b) {
    const int sum = a + b;
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(sum);
}

transposition_result compute_transposition(double calc_harm, const step_observer& after_step) {
    transposition_result r;
    r.base_harm = band_base(calc_harm);
    notify(after_step, transposition_step::band_test);

    r.ratio = calc_harm / r.base_harm;  // exact: a division by a power of two
    notify(after_step, transposition_step::ratio, {.result = r.ratio, .operand = calc_harm, .second_operand = r.base_harm, .pole = r.base_harm});

    // The one logarithm that every later step uses.
    const double log2_ratio = numbers::exact_log2(r.ratio);
    notify(after_step, transposition_step::logarithm, {.result = log2_ratio, .operand = r.ratio, .pole = r.ratio});

    const double semitones = semitones_per_octave * log2_ratio;
    r.transpose = floor_to_int16(semitones);
    notify(after_step, transposition_step::transpose, {.result = std::floor(semitones), .operand = log2_ratio});

    const auto rest_and_detune = [&](transposition_step rest_step, transposition_step detune_step) {
        r.cents_rest = cents_left(log2_ratio, r.transpose);
        notify(after_step, rest_step, {.result = r.cents_rest, .operand = log2_ratio, .second_operand = static_cast<double>(r.transpose)});
        const double steps = detune_in_steps(r.cents_rest);
        r.detune = floor_to_int16(steps);
        notify(after_step, detune_step, {.result = std::floor(steps), .operand = r.cents_rest});
    };
    rest_and_detune(transposition_step::cents_rest, transposition_step::detune);

    // A remainder of 50 cents or more goes up one semitone, once.
    const bool carries = r.detune >= carry_threshold;
    notify(after_step, transposition_step::carry_test);
    if (carries) {
        const std::optional<std::int16_t> up = checked_add(r.transpose, 1);
        if (!up) {
            r.carry_overflow = true;
            return r;
        }
        r.transpose = *up;
        rest_and_detune(transposition_step::carry_cents_rest, transposition_step::carry_detune);
    }
    return r;
}

}  // namespace calculator
