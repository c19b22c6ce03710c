#include "calculator/transposition.hpp"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <limits>

#include "numbers/double_bits.hpp"
#include "numbers/exact_log2.hpp"
#include "numbers/float_status.hpp"

namespace calculator {
namespace {

// The bands are octaves: an entry from 2 to 4 is referred to harmonic 2,
// and so on up to the band from 16 to 32; an entry below 2 to harmonic 1.
constexpr double lowest_base = 1;
constexpr double highest_base = 16;
constexpr double band_end = 2 * highest_base;

constexpr double semitones_per_octave = 12;
constexpr double cents_per_octave = 1200;
constexpr double cents_per_semitone = 100;
constexpr double detune_steps = 63;  // steps per 50 cents, multiplied in first
constexpr double detune_cents = 50;  // then divided by
constexpr std::int16_t carry_threshold = 63;

// The power of two at or below the entry, from its exponent bits (the
// fraction bits cleared), held from 1 to 16: no chain of comparisons, whose
// branches would guess wrong on entries in no order.
double band_base(double calc_harm) {
    if (!(calc_harm < band_end)) return highest_base;  // outside the precondition
    const double power = numbers::double_from_bits(numbers::bits_of(calc_harm) & ~numbers::double_format::fraction_mask);
    return power < lowest_base ? lowest_base : power;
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

// The values whose floor lies in 16 bits are those from -32768 up to, not
// including, 32768. Within them the conversion cuts toward zero, one below
// the floor for a negative value with a fraction: one conversion and one
// comparison, where a floor in doubles and then the conversion would be two
// conversions and more (without SSE4.1 there is no instruction for it).
std::int16_t floor_to_int16(double value) {
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double end = -lowest;
    if (!(value >= lowest && value < end)) {
        if constexpr (numbers::float_flag::in_hardware) std::feraiseexcept(numbers::float_flag::invalid);
        return 0;
    }
    const auto cut = static_cast<int>(value);
    return static_cast<std::int16_t>(value < cut ? cut - 1 : cut);
}

std::optional<std::int16_t> checked_add(std::int16_t a, std::int16_t b) {
    const int sum = a + b;
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(sum);
}

namespace {

// The steps, each followed by notify(step, values). Made twice: for an
// observer, and without one for the callers that need only the result.
// The steps up to the logarithm's argument, each followed by
// notify(step, values).
template <class Notify>
transposition_result steps_to_the_ratio(double calc_harm, const Notify& notify) {
    transposition_result r;
    r.base_harm = band_base(calc_harm);
    notify(transposition_step::band_test, {});

    // Exact: a division by a power of two, made as the product with its
    // reciprocal (the power's exponent bits mirrored), which gives the same
    // bits without the wait of a division.
    constexpr std::uint64_t mirror_bits = 2 * numbers::bits_of(1.0);
    r.ratio = calc_harm * numbers::double_from_bits(mirror_bits - numbers::bits_of(r.base_harm));
    notify(transposition_step::ratio, {.result = r.ratio, .operand = calc_harm, .second_operand = r.base_harm, .pole = r.base_harm});
    return r;
}

// The steps after the logarithm, the one that every later step uses.
template <class Notify>
void steps_from_the_logarithm(transposition_result& r, double log2_ratio, const Notify& notify) {
    const double semitones = semitones_per_octave * log2_ratio;
    r.transpose = floor_to_int16(semitones);
    notify(transposition_step::transpose, {.result = std::floor(semitones), .operand = log2_ratio});

    const auto rest_and_detune = [&](transposition_step rest_step, transposition_step detune_step) {
        r.cents_rest = cents_left(log2_ratio, r.transpose);
        notify(rest_step, {.result = r.cents_rest, .operand = log2_ratio, .second_operand = static_cast<double>(r.transpose)});
        const double steps = detune_in_steps(r.cents_rest);
        r.detune = floor_to_int16(steps);
        notify(detune_step, {.result = std::floor(steps), .operand = r.cents_rest});
    };
    rest_and_detune(transposition_step::cents_rest, transposition_step::detune);

    // A remainder of 50 cents or more goes up one semitone, once.
    const bool carries = r.detune >= carry_threshold;
    notify(transposition_step::carry_test, {});
    if (carries) {
        const std::optional<std::int16_t> up = checked_add(r.transpose, 1);
        if (!up) {
            r.carry_overflow = true;
            return;
        }
        r.transpose = *up;
        rest_and_detune(transposition_step::carry_cents_rest, transposition_step::carry_detune);
    }
}

// All the steps. Made twice: for an observer, and without one for the
// callers that need only the result.
template <class Notify>
transposition_result transposition_steps(double calc_harm, const Notify& notify) {
    transposition_result r = steps_to_the_ratio(calc_harm, notify);
    const double log2_ratio = numbers::exact_log2(r.ratio);
    notify(transposition_step::logarithm, {.result = log2_ratio, .operand = r.ratio, .pole = r.ratio});
    steps_from_the_logarithm(r, log2_ratio, notify);
    return r;
}

constexpr auto unobserved = [](transposition_step, const step_values&) {};

}  // namespace

transposition_result compute_transposition(double calc_harm) { return transposition_steps(calc_harm, unobserved); }

transposition_result compute_transposition(double calc_harm, const step_observer& after_step) {
    if (!after_step) return compute_transposition(calc_harm);
    return transposition_steps(calc_harm, after_step);
}

void compute_transpositions(std::span<const double> calc_harms, std::span<transposition_result> results) {
    // Step by step over a few entries at a time: each entry's steps wait on
    // each other, the entries' do not, so the machine works on several at
    // once.
    constexpr std::size_t together = 16;
    std::array<double, together> logarithms{};
    const std::size_t count = std::min(calc_harms.size(), results.size());
    for (std::size_t first = 0; first < count; first += together) {
        const std::size_t n = std::min(together, count - first);
        for (std::size_t i = 0; i < n; ++i) results[first + i] = steps_to_the_ratio(calc_harms[first + i], unobserved);
        for (std::size_t i = 0; i < n; ++i) logarithms[i] = numbers::exact_log2(results[first + i].ratio);
        for (std::size_t i = 0; i < n; ++i) steps_from_the_logarithm(results[first + i], logarithms[i], unobserved);
    }
}

}  // namespace calculator
