// The faults of the extended type's operations, one case each.
#include "numbers/extended.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace numbers {
namespace {

TEST(extended, faults_of_invalid_and_overflowing_steps) {
    const extended zero{};
    const extended one = extended::from_int(1);
    const extended inf = extended::infinity(false);
    // Largest finite exponent with a full significand, so doubling it must overflow.
    const extended largest = extended::from_parts(false, 0x7FFE, ~std::uint64_t{0});
    struct step_case {
        const char* what;
        std::function<extended(pending_float_error&)> step;
        std::uint8_t fault;
    };
    // 0 / 0 and inf / inf are expected to signal division_by_zero, unlike 0 * inf, which signals
    // argument_out_of_range. A fault of 0 means none: inf / 0 is an infinity and 1 / inf a zero,
    // both exact in IEEE arithmetic. The lambdas hold references to the locals above, so the table
    // must not outlive them.
    const step_case cases[] = {
        {"0 * inf", [&](pending_float_error& f) { return multiply(zero, inf, f); }, error_number::argument_out_of_range},
        {"1 / 0", [&](pending_float_error& f) { return divide(one, zero, f); }, error_number::division_by_zero},
        {"0 / 0", [&](pending_float_error& f) { return divide(zero, zero, f); }, error_number::division_by_zero},
        {"inf / inf", [&](pending_float_error& f) { return divide(inf, inf, f); }, error_number::division_by_zero},
        {"max * 2", [&](pending_float_error& f) { return multiply(largest, extended::from_int(2), f); }, error_number::overflow},
        {"max / 0.5", [&](pending_float_error& f) { return divide(largest, extended::from_double(0.5), f); }, error_number::overflow},
        {"inf / 0", [&](pending_float_error& f) { return divide(inf, zero, f); }, 0},
        {"1 / inf", [&](pending_float_error& f) { return divide(one, inf, f); }, 0},
    };
    for (const step_case& c : cases) {
        // A new record for each case keeps an earlier fault from satisfying or spoiling a later
        // check.
        pending_float_error faults;
        (void)c.step(faults);
        EXPECT_EQ(faults.peek(), c.fault) << c.what;
    }
}

}  // namespace
}  // namespace numbers
