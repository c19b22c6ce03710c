/*
 * Turns the floating-point status flags, which stay set until cleared, into at most one error
 * number per step. The flags are cleared, the arithmetic runs, and noting the result clears them
 * again for the next step.
 */
#include "console/float_faults.hpp"

#include <cfenv>

namespace console {

std::uint8_t float_fault_number(int flags, float_step kind) {
    if ((flags & FE_INVALID) != 0) {
        // 0.0/0.0 raises FE_INVALID, not FE_DIVBYZERO, so the kind of step must decide the number.
        switch (kind) {
            case float_step::conversion: return error_number::overflow;
            case float_step::division: return error_number::division_by_zero;
            case float_step::arithmetic: return error_number::argument_out_of_range;
        }
    }
    if ((flags & FE_DIVBYZERO) != 0) return error_number::division_by_zero;
    if ((flags & FE_OVERFLOW) != 0) return error_number::overflow;
    return 0;  // underflow and inexact results are silent
}

void clear_float_status() { std::feclearexcept(FE_ALL_EXCEPT); }

void note_float_status(pending_float_error& pending, float_step kind) {
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (const std::uint8_t number = float_fault_number(flags, kind); number != 0) pending.record(number);
    clear_float_status();
}

}  // namespace console
