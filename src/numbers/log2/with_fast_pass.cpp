// exact_log2 with the fast pass in doubles first: the one to build where the
// logarithm's speed counts more than the 24 kB of the fast pass's table.
#include <cstdint>

#include "numbers/double_bits.hpp"
#include "numbers/exact_log2.hpp"
#include "numbers/log2/fast_pass.hpp"
#include "numbers/log2/integer_log2.hpp"

namespace numbers {

double exact_log2(double x) {
    // Positive normal doubles first: one unsigned comparison.
    const auto bits = bit_cast<std::uint64_t>(x);
    constexpr std::uint64_t smallest_normal_bits = double_format::hidden_bit;  // biased exponent 1
    if (bits - smallest_normal_bits < double_format::infinity_bits - smallest_normal_bits) {
        const log2_steps::fast_log2 fast = log2_steps::run_fast_pass(x);
        if (fast.decided) return fast.nearest;
    }
    return log2_steps::integer_log2(x);
}

}  // namespace numbers
