#include "numbers/step_power.hpp"

#include <cmath>

namespace numbers {

// The 1512 values 2^(r / 1512), r = 0 .. 1511, each the nearest double to the
// exact power (tests/tools/step_power_table.cpp prints them from MPFR's
// correctly rounded 1512th root of 2^r; a test checks every entry against it).
extern const double step_powers[steps_per_octave];

double two_to_steps(int steps) {
    // steps = 1512 q + r with 0 <= r < 1512: 2^(steps/1512) = 2^q * 2^(r/1512).
    // Scaling a normal double by a power of two is exact while the result stays
    // normal, so the one rounding is the table's.
    int q = steps / steps_per_octave;
    int r = steps % steps_per_octave;
    if (r < 0) {
        r += steps_per_octave;
        --q;
    }
    return std::ldexp(step_powers[r], q);
}

}  // namespace numbers
