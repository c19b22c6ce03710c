#pragma once
// Step 3 of the logarithm: the series
//
//     atanh(s) / s = 1 + t/3 + t^2/5 + t^3/7 + ...,  t = s^2 < 0.02944,
//
// summed by Horner's rule from the last kept term down:
//
//     p_n = 1/(2n+1),  p_j = 1/(2j+1) + t p_(j+1),  result = 1 + t p_1.
//
// Why it is right, in ulps (2^-fraction_bits); every rounding here truncates,
// so each computed value lies below its exact value, never above:
// - t from the significand of s: low by less than 1 for the truncation plus
//   2 * (1/2^4) for the significand's own error (the scale of s is at least 2,
//   as |s| < 1/4), so by less than 1.125.
// - p_j: low by less than 1 (the quotient 1/(2j+1)) + 1 (the product) +
//   1.125 * p_(j+1) (t's error, p_(j+1) < 0.35) + t * (p_(j+1)'s error). With
//   t < 0.03 that stays below 2.4 / (1 - 0.03) < 2.5.
// - t p_1: low by less than 1 + 1.125 * 0.35 + 0.03 * 2.5 < 1.5.
// - The terms left out sum to less than t^(n+1) / (1 - t) < 2^-(5.08 (n+1)),
//   below 1 ulp for n = fraction_bits / 5 + 1.
// So the result, between 1 and 1.011, is low by less than 2.5 ulps.
#include <cstddef>
#include <cstdint>

#include "numbers/log2/quotient.hpp"

namespace numbers::log2_steps {

template <std::size_t limbs>
inline constexpr int series_terms = fraction_bits<limbs> / 5 + 1;

// 1/(2j+1) for j = 0 .. series_terms, truncated, worked out by the compiler.
template <std::size_t limbs>
struct odd_reciprocals {
    wide<limbs> of[series_terms<limbs> + 1];
};

template <std::size_t limbs>
constexpr odd_reciprocals<limbs> make_odd_reciprocals() {
    odd_reciprocals<limbs> r;
    for (int j = 0; j <= series_terms<limbs>; ++j)
        r.of[j] = divide_small(fixed_one<limbs>(), static_cast<std::uint32_t>(2 * j + 1));
    return r;
}

template <std::size_t limbs>
inline constexpr odd_reciprocals<limbs> reciprocal = make_odd_reciprocals<limbs>();

// With fewer terms for a smaller s: the bound on the terms left out is then
// the caller's, t^(terms+1) / (1 - t) below 1 ulp; the rest of the bound holds.
template <std::size_t limbs, int terms = series_terms<limbs>>
wide<limbs> atanh_series(const scaled_quotient<limbs>& s) {
    static_assert(terms >= 1 && terms <= series_terms<limbs>);
    const wide<limbs> square =
        multiply_shifted(s.significand, s.significand, fraction_bits<limbs> + 2 * s.scale);
    const wide<limbs>* const reciprocals = reciprocal<limbs>.of;
    wide<limbs> p = reciprocals[terms];
    for (int j = terms - 1; j >= 1; --j) p = add(reciprocals[j], fixed_multiply(square, p));
    return add(fixed_one<limbs>(), fixed_multiply(square, p));
}

}  // namespace numbers::log2_steps
