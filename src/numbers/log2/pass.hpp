#pragma once
// One pass of the logarithm at a given width: steps 2 to 5 on a reduced
// argument. The widths the logarithm uses are built once, optimised, in
// exact_log2.cpp; the tests look at a pass's assembled value too.
#include <cstddef>

#include "numbers/log2/assemble.hpp"
#include "numbers/log2/reduce.hpp"
#include "numbers/log2/round.hpp"

namespace numbers::log2_steps {

template <std::size_t limbs>
struct pass_result {
    assembled_log2<limbs> assembled;
    rounded_log2 rounded;
};

// Precondition: r is not a power of two.
template <std::size_t limbs>
pass_result<limbs> run_pass(const reduced_argument& r) {
    const scaled_quotient<limbs> s = divide_scaled<limbs>(r.numerator, r.denominator);
    pass_result<limbs> p;
    p.assembled = assemble(r, s, atanh_series(s));
    p.rounded = round_to_double(p.assembled.negative, p.assembled.magnitude, p.assembled.point,
                                assembled_error_bound);
    return p;
}

// 94, 254 and 510 fraction bits.
extern template pass_result<3> run_pass<3>(const reduced_argument&);
extern template pass_result<8> run_pass<8>(const reduced_argument&);
extern template pass_result<16> run_pass<16>(const reduced_argument&);

}  // namespace numbers::log2_steps
