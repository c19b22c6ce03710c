#include "numbers/float_faults.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "numbers/float_status.hpp"

namespace numbers {

int float_faults_of(const float_step_values& values, float_step kind) {
    if (kind == float_step::conversion) {
        const double whole = values.result;
        const bool fits = whole >= std::numeric_limits<std::int16_t>::min() &&
                          whole <= std::numeric_limits<std::int16_t>::max();  // false for NaN
        return fits ? 0 : float_flag::invalid;
    }
    const bool operands_are_numbers = !std::isnan(values.operand) && !std::isnan(values.second_operand);
    if (std::isnan(values.result)) return operands_are_numbers ? float_flag::invalid : 0;  // a NaN operand passes quietly
    const bool operands_are_finite = std::isfinite(values.operand) && std::isfinite(values.second_operand);
    if (std::isinf(values.result) && operands_are_finite)
        return values.pole == 0 ? float_flag::division_by_zero : float_flag::overflow;
    return 0;  // underflow and inexact results are silent
}

std::uint8_t float_fault_number(int flags, float_step kind) {
    if ((flags & float_flag::invalid) != 0) {
        switch (kind) {
            case float_step::conversion: return error_number::overflow;
            case float_step::division: return error_number::division_by_zero;
            case float_step::arithmetic: return error_number::argument_out_of_range;
        }
    }
    if ((flags & float_flag::division_by_zero) != 0) return error_number::division_by_zero;
    if ((flags & float_flag::overflow) != 0) return error_number::overflow;
    return 0;  // underflow and inexact results are silent
}

void clear_float_status() {
    if constexpr (float_flag::in_hardware) std::feclearexcept(FE_ALL_EXCEPT);
}

// Only the three live flags tell a fault, so only they need clearing, and
// only when one is set: an inexact or underflow flag left standing changes no
// later test. Clearing is the costly half (the library stores and loads the
// whole floating-point state), and a step almost never faults.
void note_float_status(pending_float_error& pending, float_step kind, const float_step_values& values) {
    int flags = 0;
    if constexpr (float_flag::in_hardware) {
        flags = std::fetestexcept(float_flag::live);
        if (flags != 0) std::feclearexcept(float_flag::live);
    } else {
        flags = float_faults_of(values, kind);
    }
    if (const std::uint8_t number = float_fault_number(flags, kind); number != 0) pending.record(number);
}

bool float_faults_left(std::span<const float_step_record> steps) {
    if constexpr (float_flag::in_hardware) {
        return std::fetestexcept(float_flag::live) != 0;
    } else {
        return std::any_of(steps.begin(), steps.end(),
                           [](const float_step_record& s) { return float_faults_of(s.values, s.kind) != 0; });
    }
}

void clear_live_float_faults() {
    if constexpr (float_flag::in_hardware) std::feclearexcept(float_flag::live);
}

}  // namespace numbers
