#pragma once
// The transposition arithmetic: which power-of-two harmonic an entry is referred
// to, the shift in semitones and the fine detune in steps of 50/63 cent.
// Double arithmetic on one correctly rounded logarithm, so the same on every
// CPU; it knows nothing of the console.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace calculator {

struct transposition_result {
    double base_harm = 1;       // 1, 2, 4, 8 or 16
    double ratio = 1;           // calc_harm / base_harm
    std::int16_t transpose = 0; // -24 .. +12 semitones
    double cents_rest = 0;      // -50 <= cents_rest < 50
    std::int16_t detune = 0;    // -63 .. +62 steps of 50/63 cent
    bool carry_overflow = false;  // the carry's transpose + 1 left the 16-bit range
};

// The named steps of the computation, so that a caller can test the
// floating-point status after each one.
enum class transposition_step : std::uint8_t {
    band_test,
    ratio,
    logarithm,
    transpose,
    cents_rest,
    detune,
    carry_test,
    carry_cents_rest,
    carry_detune,
};
inline constexpr std::size_t transposition_step_count = 9;
static_assert(static_cast<std::size_t>(transposition_step::carry_detune) + 1 == transposition_step_count);

enum class step_kind : std::uint8_t { arithmetic, division, conversion };
step_kind kind_of(transposition_step step);

// What a step went from and to, so that a caller on a machine without status
// flags can tell its faults. Operands a step does not have stay 0.
struct step_values {
    double result = 0;  // for a conversion: the floored value narrowed to 16 bits
    double operand = 0;
    double second_operand = 0;
    double pole = 1;  // the divisor of a division, the argument of a logarithm
};

using step_observer = std::function<void(transposition_step, const step_values&)>;

// Precondition: 0.25 <= calc_harm < 32. `after_step`, when given, runs after
// every step; the comparisons pass no values. The same numbers either way.
transposition_result compute_transposition(double calc_harm);
transposition_result compute_transposition(double calc_harm, const step_observer& after_step);

// compute_transposition for each of calc_harms into results (as many as
// both hold): the same numbers, sooner for many.
void compute_transpositions(std::span<const double> calc_harms, std::span<transposition_result> results);

// Where harmonic h lands after the shift: h * ratio.
inline double new_harm(const transposition_result& result, int h) { return h * result.ratio; }

// Signed 16-bit addition; nothing when it overflows.
std::optional<std::int16_t> checked_add(std::int16_t a, std::int16_t b);

// A floor of a double into 16 bits. Out of range or not a number, it gives 0 and
// raises the invalid-operation flag where the machine has status flags, as a
// conversion fault.
std::int16_t floor_to_int16(double value);

}  // namespace calculator
