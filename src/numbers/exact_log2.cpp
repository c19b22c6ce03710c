// The passes of the logarithm in integers (the steps in log2/), which the fast
// pass in doubles (log2/fast_pass.hpp, log2/with_fast_pass.cpp) leaves a tiny
// share of the arguments to, or which decide them all where a build leaves
// the fast pass out (log2/integers_only.cpp): first at 94 fraction bits
// with a table that leaves the series little to do (log2/table_pass.hpp), then
// without it, then, in the rare case that the result is then too close to the midpoint of
// two doubles to decide, again with 254 and 510 bits (Ziv's strategy). log2 x
// is irrational for every double x that is not a power of two, so it is never
// exactly a midpoint, and a wide enough pass always decides. The first pass
// leaves a margin of about 2^-(94 - 5 - 53) of a unit in the last place, so it
// decides for all but about one double in 2^35; 510 bits lie far beyond the
// hardest cases known for log2 over the doubles. Should even that pass be
// undecided, its own nearest double is the answer.
#include "numbers/log2/integer_log2.hpp"

#include <cfenv>
#include <cstdint>
#include <limits>

#include "numbers/double_bits.hpp"
#include "numbers/log2/pass.hpp"
#include "numbers/log2/table_pass.hpp"
#include "numbers/float_status.hpp"

namespace numbers {

namespace log2_steps {
template pass_result<3> run_pass<3>(const reduced_argument&);
template pass_result<8> run_pass<8>(const reduced_argument&);
template pass_result<16> run_pass<16>(const reduced_argument&);
}  // namespace log2_steps

namespace log2_steps {

// Everything the fast pass leaves, where it is built: the special values and
// the integer passes, apart from it, so that its callers do not pay for the
// integer passes' stack.
double integer_log2(double x) {
    const auto bits = bit_cast<std::uint64_t>(x);
    using double_format::infinity_bits;
    const bool negative = (bits & double_format::sign_bit) != 0;
    const std::uint64_t magnitude = bits & ~double_format::sign_bit;
    if (magnitude > infinity_bits) return x;  // NaN
    if (magnitude == 0) {
        if constexpr (numbers::float_flag::in_hardware) std::feraiseexcept(numbers::float_flag::division_by_zero);
        return -std::numeric_limits<double>::infinity();
    }
    if (negative) {
        if constexpr (numbers::float_flag::in_hardware) std::feraiseexcept(numbers::float_flag::invalid);
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (magnitude == infinity_bits) return x;

    const log2_steps::reduced_argument r = log2_steps::reduce(x);
    if (r.power_of_two) return static_cast<double>(r.octaves);  // exact: |octaves| <= 1074
    log2_steps::rounded_log2 result = log2_steps::run_table_pass(r);
    if (!result.decided) result = log2_steps::run_pass<3>(r).rounded;
    if (!result.decided) result = log2_steps::run_pass<8>(r).rounded;
    if (!result.decided) result = log2_steps::run_pass<16>(r).rounded;
    return result.nearest;
}

}  // namespace log2_steps

}  // namespace numbers
