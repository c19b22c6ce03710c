// Not a test: searches for the ratios whose base-2 logarithm lies nearest to
// the midpoint between two doubles, the hardest for a correctly rounded
// logarithm to decide, and prints them for exact_log2_reference_test.cpp.
// Random ratios in the calculator's range [0.25, 32), from a fixed seed, are
// sifted by the fast pass's sum of two doubles (its error is far below the
// distances kept); MPFR's log2 at 256 bits then gives each candidate's
// distance from the nearest midpoint, in units of the result's last place,
// and the nearest are kept.
//
// With --margin, it prints instead ratios from 1 - 2^-11 to 1 + 2^-10, where
// the fast pass has the series alone, whose fast result's nearest double is
// not the correctly rounded one: a pass that trusted that result without its
// margin would round them the wrong way, so the fast pass must leave each to
// the integer passes.
//
//   log2_hard_cases [count] [kept]
//   log2_hard_cases --margin [count] [kept]
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "numbers/log2/fast_pass.hpp"

namespace {

struct hard_case {
    double x;
    double distance;  // from the midpoint, in ulps of log2 x (0 .. 0.5)
};

// Whether the fast pass's result lies within 1/50000 of a unit of a midpoint
// (its error is below 1/250000 of one): a cheap sieve before MPFR.
bool near_a_midpoint(double x) {
    using namespace numbers::log2_steps;
    const fast_log2 r = run_fast_pass(x);
    return !r.decided || !fast::round_within(r.sum, r.rest, fast::half_gap_above(r.sum) * 4e-5).decided;
}

}  // namespace

// The first `kept` of `count` random ratios next to 1 whose fast result
// rounds the wrong way, with their correctly rounded log2.
int print_ratios_beyond_the_bare_result(long count, std::size_t kept) {
    mpfr_t exact;
    mpfr_init2(exact, 256);
    std::mt19937_64 random(20261226);
    double low_d = 1 - 0x1p-11;
    double high_d = 1 + 0x1p-10;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, &low_d, 8);
    std::memcpy(&high, &high_d, 8);
    std::size_t found = 0;
    for (long n = 0; n < count && found < kept; ++n) {
        const std::uint64_t bits = low + random() % (high - low);
        double x;
        std::memcpy(&x, &bits, 8);
        if (x == 1) continue;
        const numbers::log2_steps::fast_log2 r = numbers::log2_steps::run_fast_pass(x);
        mpfr_set_d(exact, x, MPFR_RNDN);
        mpfr_log2(exact, exact, MPFR_RNDN);
        const double correct = mpfr_get_d(exact, MPFR_RNDN);
        if (r.sum + r.rest == correct) continue;
        std::printf("    {%a, %a},\n", x, correct);
        ++found;
    }
    mpfr_clear(exact);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--margin") == 0) {
        return print_ratios_beyond_the_bare_result(argc > 2 ? std::atol(argv[2]) : 10000000,
                                                   argc > 3 ? static_cast<std::size_t>(std::atol(argv[3])) : 12);
    }
    const long count = argc > 1 ? std::atol(argv[1]) : 20000000;
    const std::size_t kept = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 24;
    mpfr_t exact;
    mpfr_t scaled;
    mpfr_init2(exact, 256);
    mpfr_init2(scaled, 256);
    std::mt19937_64 random(20261225);
    std::vector<hard_case> nearest;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    double low_d = 0.25;
    double high_d = 32;
    std::memcpy(&low, &low_d, 8);
    std::memcpy(&high, &high_d, 8);
    for (long n = 0; n < count; ++n) {
        const std::uint64_t bits = low + random() % (high - low);
        double x;
        std::memcpy(&x, &bits, 8);
        if (x == 1 || !near_a_midpoint(x)) continue;
        mpfr_set_d(exact, x, MPFR_RNDN);
        mpfr_log2(exact, exact, MPFR_RNDN);
        // The distance of log2 x * 2^(52 - exponent) from the nearest k + 1/2.
        const long exponent = mpfr_get_exp(exact);  // |log2 x| in [2^(exponent-1), 2^exponent)
        mpfr_mul_2si(scaled, exact, 53 - exponent, MPFR_RNDN);
        mpfr_abs(scaled, scaled, MPFR_RNDN);
        mpfr_frac(scaled, scaled, MPFR_RNDN);
        mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);
        const double distance = std::fabs(mpfr_get_d(scaled, MPFR_RNDN));
        if (nearest.size() < kept || distance < nearest.back().distance) {
            nearest.push_back({x, distance});
            std::sort(nearest.begin(), nearest.end(),
                      [](const hard_case& a, const hard_case& b) { return a.distance < b.distance; });
            if (nearest.size() > kept) nearest.pop_back();
        }
    }
    for (const hard_case& c : nearest) std::printf("    %a,  // %.3g ulp from a midpoint\n", c.x, c.distance);
    mpfr_clear(exact);
    mpfr_clear(scaled);
    return 0;
}
