#pragma once
// The base-2 logarithm, correctly rounded to the nearest double, computed with
// integers only, so that every CPU, compiler and library gives the same bits.
// Exact at powers of two.

namespace numbers {

// Like std::log2 outside the positive finite doubles: log2(+-0) is -infinity
// with the division-by-zero flag, a negative x gives a NaN with the
// invalid-operation flag, +infinity and NaNs give themselves.
double exact_log2(double x);

}  // namespace numbers
