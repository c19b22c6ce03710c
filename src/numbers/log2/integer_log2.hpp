#pragma once
// The logarithm by its passes in integers alone (exact_log2.cpp): the whole of
// exact_log2 for any argument, special values included. Of the two ways a
// build may put exact_log2 together, log2/with_fast_pass.cpp tries the fast
// pass in doubles first; log2/integers_only.cpp goes straight here.

namespace numbers::log2_steps {

double integer_log2(double x);

}  // namespace numbers::log2_steps
