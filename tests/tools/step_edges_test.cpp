#include "tools/step_edges.hpp"

#include "numbers/double_bits.hpp"
#include "support/mpfr_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tools {
namespace {

using test_support::mpfr_number;

// The least double at or above 2^(step/1512), by MPFR: the exponent bracketed
// by rounding down and up, each power rounded up to a double. The two agree
// (else nothing) unless the power lies within about 2^-200 of a double.
std::optional<double> least_double_at_or_above_edge(int step) {
    mpfr_number low(200);
    mpfr_number high(200);
    mpfr_set_si(low.get(), step, MPFR_RNDN);
    mpfr_set_si(high.get(), step, MPFR_RNDN);
    mpfr_div_ui(low.get(), low.get(), 1512, MPFR_RNDD);
    mpfr_div_ui(high.get(), high.get(), 1512, MPFR_RNDU);
    mpfr_number low_power(53);
    mpfr_number high_power(53);
    mpfr_exp2(low_power.get(), low.get(), MPFR_RNDU);
    mpfr_exp2(high_power.get(), high.get(), MPFR_RNDU);
    if (mpfr_equal_p(low_power.get(), high_power.get()) == 0) return std::nullopt;
    return mpfr_get_d(high_power.get(), MPFR_RNDN);
}

TEST(step_edges, every_edge_from_0_25_to_2_is_the_least_double_at_or_above_it) {
    constexpr int first = -3024;
    const std::vector<std::uint64_t> edges = step_edge_bits(first, 1511);
    ASSERT_EQ(edges.size(), 4536u);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const int step = first + static_cast<int>(i);
        const std::optional<double> expected = least_double_at_or_above_edge(step);
        ASSERT_TRUE(expected) << "step " << step;
        EXPECT_EQ(numbers::bit_cast<double>(edges[i]), *expected) << "step " << step;
    }
}

}  // namespace
}  // namespace tools
