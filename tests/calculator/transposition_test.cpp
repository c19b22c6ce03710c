#include "calculator/transposition.hpp"

#include "numbers/float_status.hpp"
#include "support/worked_examples.hpp"
#include "support/two_decimal_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <iomanip>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace calculator {
namespace {

struct expected_shift {
    double entry;
    double base_harm;
    double ratio;
    int transpose;
    int detune;
};

class transposition_table : public testing::TestWithParam<expected_shift> {};

TEST_P(transposition_table, gives_band_ratio_transpose_and_detune) {
    const expected_shift& e = GetParam();
    const transposition_result r = compute_transposition(e.entry);
    EXPECT_EQ(r.base_harm, e.base_harm);
    EXPECT_EQ(r.ratio, e.ratio);
    EXPECT_EQ(r.transpose, e.transpose);
    EXPECT_EQ(r.detune, e.detune);
    EXPECT_FALSE(r.carry_overflow);
    EXPECT_EQ(r.base_harm * r.ratio, e.entry);
}

// The entry to ten digits, which tell the cases apart: 1.414213562 ->
// "entry_1_414213562".
std::string shift_name(const testing::TestParamInfo<expected_shift>& p) {
    std::ostringstream digits;
    digits << std::setprecision(10) << p.param.entry;
    return test_support::entry_name(digits.str());
}

INSTANTIATE_TEST_SUITE_P(
    worked_examples, transposition_table,
    testing::Values(expected_shift{0.25, 1, 0.25, -24, 0},  // log2 exactly -2
                    expected_shift{0.5, 1, 0.5, -12, 0},    // log2 exactly -1
                    expected_shift{1, 1, 1, 0, 0}, expected_shift{2, 2, 1, 0, 0},
                    expected_shift{4, 4, 1, 0, 0}, expected_shift{8, 8, 1, 0, 0},
                    expected_shift{16, 16, 1, 0, 0}, expected_shift{1.5, 1, 1.5, 7, 2},
                    expected_shift{3, 2, 1.5, 7, 2}, expected_shift{2.7, 2, 1.35, 5, 24},
                    expected_shift{0.75, 1, 0.75, -5, 2},
                    expected_shift{2.31, 2, 1.155, 2, 62},      // largest detune, no carry
                    expected_shift{12.27, 8, 1.53375, 7, 50},   // 50.9998 floors to 50
                    expected_shift{5, 4, 1.25, 4, -18},         // carry, -17.24 floors to -18
                    expected_shift{6.17, 4, 1.5425, 8, -63},    // a first detune of 63 carries
                    expected_shift{0.26, 1, 0.26, -23, -41},
                    expected_shift{31.99, 16, 1.999375, 12, -1},
                    expected_shift{1.414213562, 1, 1.414213562, 6, -1},
                    // So near a step edge that the order of the detune step
                    // decides: 63 x cents / 50 gives these, (cents / 50) x 63
                    // and exact arithmetic one step less.
                    expected_shift{0.87591478947366008, 1, 0.87591478947366008, -2, -38},
                    expected_shift{2.0454345966870031, 2, 1.02271729834350155, 0, 49}),
    shift_name);

TEST(transposition, cents_rest_of_worked_examples) {
    EXPECT_NEAR(compute_transposition(2.7).cents_rest, 19.5513, 1e-4);
    EXPECT_NEAR(compute_transposition(5).cents_rest, -13.6863, 1e-4);
    EXPECT_NEAR(compute_transposition(6.17).cents_rest, -49.6754, 1e-4);
    EXPECT_NEAR(compute_transposition(31.99).cents_rest, -0.5411, 1e-4);
    EXPECT_EQ(compute_transposition(0.25).cents_rest, 0.0);
}

TEST(transposition, new_harm_is_h_times_ratio) {
    const transposition_result r = compute_transposition(31.99);
    EXPECT_EQ(new_harm(r, 63), 125.960625);
    EXPECT_EQ(new_harm(r, 16), 31.99);
    const transposition_result r27 = compute_transposition(2.7);
    EXPECT_EQ(new_harm(r27, 2), 2.7);
}

// Every entry with at most two decimals: the band reproduces the entry exactly
// and the results lie in their ranges. (transposition_exact_test.cpp compares
// them with exact arithmetic.)
TEST(transposition, every_two_decimal_entry_keeps_its_ranges) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const double entry = two_decimal.value;
        SCOPED_TRACE(entry);
        const transposition_result r = compute_transposition(entry);
        ASSERT_EQ(r.base_harm * r.ratio, entry);
        ASSERT_GE(r.transpose, -24);
        ASSERT_LE(r.transpose, 12);
        ASSERT_GE(r.cents_rest, -50.0);
        ASSERT_LT(r.cents_rest, 50.0);
        ASSERT_GE(r.detune, -63);
        ASSERT_LE(r.detune, 62);
        ASSERT_GE(new_harm(r, 63), 0.25);
        ASSERT_LT(new_harm(r, 63), 126.0);
    }
}

// A ratio right at a detune step (63 x cents_rest / 50 within 10^-13 of -33):
// exact arithmetic gives -19, -33; a host library's log2 one unit off gives -34.
TEST(transposition, a_ratio_next_to_a_detune_step_gives_the_exact_result) {
    const transposition_result r = compute_transposition(0.3286995234350638);
    EXPECT_EQ(r.transpose, -19);
    EXPECT_EQ(r.detune, -33);
}

TEST(transposition, reports_every_step_and_raises_no_fault) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::vector<transposition_step> seen;
    compute_transposition(5, [&](transposition_step s, const step_values&) { seen.push_back(s); });
    const std::vector<transposition_step> expected{
        transposition_step::band_test,  transposition_step::ratio,
        transposition_step::logarithm,  transposition_step::transpose,
        transposition_step::cents_rest, transposition_step::detune,
        transposition_step::carry_test, transposition_step::carry_cents_rest,
        transposition_step::carry_detune};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::fetestexcept(numbers::float_flag::live), 0);
}

TEST(transposition, checked_add_reports_16_bit_overflow) {
    EXPECT_EQ(checked_add(11, 1), std::optional<std::int16_t>(12));
    EXPECT_EQ(checked_add(32767, 1), std::nullopt);
    EXPECT_EQ(checked_add(-32768, -1), std::nullopt);
    EXPECT_EQ(checked_add(-32768, 32767), std::optional<std::int16_t>(-1));
}

TEST(transposition, floor_to_int16_flags_a_value_out_of_range) {
    // Without status flags the console tells a conversion fault from the value
    // converted instead (its fault table).
    if (!numbers::float_flag::in_hardware) GTEST_SKIP() << "no floating-point status flags on this machine";
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(floor_to_int16(-4.98), -5);
    EXPECT_EQ(floor_to_int16(-32768.5), 0);
    EXPECT_NE(std::fetestexcept(numbers::float_flag::invalid), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(floor_to_int16(std::nan("")), 0);
    EXPECT_NE(std::fetestexcept(numbers::float_flag::invalid), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace calculator

namespace calculator {
namespace {

// Many entries worked out together give each entry's own numbers, whatever
// the count: every two-decimal entry in groups of several sizes, and the
// entries on and next to the bands' edges.
TEST(transposition, many_at_once_give_each_entrys_numbers) {
    std::vector<double> entries;
    for (const test_support::two_decimal_entry& e : test_support::two_decimal_entries()) entries.push_back(e.value);
    for (const double edge : {2.0, 4.0, 8.0, 16.0})
        entries.insert(entries.end(), {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 40.0)});
    entries.insert(entries.end(), {std::nextafter(0.25, 1.0), std::nextafter(32.0, 0.0)});
    for (const std::size_t group : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{33}, entries.size()}) {
        std::vector<transposition_result> results(entries.size());
        for (std::size_t first = 0; first < entries.size(); first += group) {
            const std::size_t n = std::min(group, entries.size() - first);
            compute_transpositions(std::span(entries).subspan(first, n), std::span(results).subspan(first, n));
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const transposition_result one = compute_transposition(entries[i]);
            const transposition_result& r = results[i];
            ASSERT_TRUE(r.base_harm == one.base_harm && r.ratio == one.ratio && r.transpose == one.transpose &&
                        r.cents_rest == one.cents_rest && r.detune == one.detune &&
                        r.carry_overflow == one.carry_overflow)
                << std::setprecision(17) << entries[i] << " in groups of " << group;
        }
    }
}

}  // namespace
}  // namespace calculator
