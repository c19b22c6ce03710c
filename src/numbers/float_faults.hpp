#pragma once
// Faults of double arithmetic after a step, classified by the kind of step into
// error numbers 5, 6 and 11. Where the machine keeps floating-point status flags
// they are read from the status; where it keeps none (WebAssembly) they are told
// from the step's operands and result, with the same outcome.
#include <cstdint>
#include <span>

#include "numbers/float_error.hpp"

namespace numbers {

enum class float_step {
    arithmetic,  // any step but the two below, comparisons included
    division,
    conversion,  // to a 16-bit integer
};

// What one step of double arithmetic went from and to. A step is one operation,
// or a chain of them in which an infinity or a NaN, once made, lives on into the
// result. Operands a step does not have stay 0, a finite number.
struct float_step_values {
    // The step's result; for a conversion, the whole number (or NaN) that is
    // narrowed to 16 bits.
    double result = 0;
    double operand = 0;
    double second_operand = 0;
    // Where the step has a pole: the divisor of a division, the argument of a
    // logarithm. An infinite result from finite operands is a division by zero
    // when this is zero, an overflow otherwise.
    double pole = 1;
};

// The live faults (float_flag bits) that a step with these values raises under
// IEEE 754 arithmetic: NaN from numbers is invalid, infinity from finite
// operands a division by zero or an overflow, a conversion out of range invalid.
int float_faults_of(const float_step_values& values, float_step kind);

// The error number for the live faults in `flags` (float_flag bits), or 0.
std::uint8_t float_fault_number(int flags, float_step kind);

// Clears the status flags before a step (nothing to clear where there are none).
void clear_float_status();

// Records the fault of a step that has just run (the first one wins): read from
// the status flags, which are then cleared, or told from `values` where the
// machine has no flags. A comparison passes no values: only a NaN operand could
// make it invalid, and no NaN reaches the calculator's comparisons.
void note_float_status(pending_float_error& pending, float_step kind, const float_step_values& values = {});

// A step as a group of steps keeps it, to be tested with the others.
struct float_step_record {
    float_step kind = float_step::arithmetic;
    float_step_values values;
};

// For a group of steps tested together (the cheap way when they almost never
// fault): whether any fault is left, from one read of the status flags since
// they were last clear, or, where the machine has none, from each step's
// kind and values. Changes nothing.
bool float_faults_left(std::span<const float_step_record> steps);

// Clears what a group of steps left in the status flags, so that the steps
// can run again one by one, each with note_float_status.
void clear_live_float_faults();

}  // namespace numbers
