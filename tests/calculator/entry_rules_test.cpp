// What an entry is, at the edges of each rule, and the tests it goes through.
#include "calculator/entry_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/two_decimal_entries.hpp"

namespace calculator {
namespace {

// One row of the table: the arguments of judge_entry, the verdict, and the exact sequence of tests
// reported on the way to it.
struct entry_case {
    const char* name;
    double value;
    bool too_large;
    rejection rejected;
    std::vector<entry_test> tests;  // the comparisons made, in order
};

// Runs one test for each row of entry_cases.
class judged_entry : public testing::TestWithParam<entry_case> {};

TEST_P(judged_entry, is_judged_after_its_tests) {
    const entry_case& c = GetParam();
    std::vector<entry_test> made;
    // The observer records each test as it is reported, so the next check catches a skipped, added
    // or reordered comparison even where the verdict is right.
    EXPECT_EQ(judge_entry(c.value, c.too_large, [&made](entry_test test) { made.push_back(test); }), c.rejected);
    EXPECT_EQ(made, c.tests);
    EXPECT_EQ(judge_entry(c.value, c.too_large), c.rejected);  // the same without an observer
}

constexpr entry_test no_value = entry_test::no_value;
constexpr entry_test range = entry_test::range;
// The accepted range is 0.25 up to but not including 32, probed with the adjacent doubles from
// nextafter. A verdict ends the testing: zero of either sign stops after no_value, and the
// too_large flag stops before any test, even with a value of 2.7. NaN must be rejected by the
// range test although every ordered comparison with it is false.
const entry_case entry_cases[] = {
    {"lowest_entry", 0.25, false, rejection::none, {no_value, range}},
    {"just_below_the_lowest", std::nextafter(0.25, 0.0), false, rejection::out_of_range, {no_value, range}},
    {"just_below_32", std::nextafter(32.0, 0.0), false, rejection::none, {no_value, range}},
    {"limit_32", 32, false, rejection::out_of_range, {no_value, range}},
    {"negative", -3, false, rejection::out_of_range, {no_value, range}},
    {"zero", 0, false, rejection::no_value, {no_value}},
    {"minus_zero", -0.0, false, rejection::no_value, {no_value}},
    {"too_large", HUGE_VAL, true, rejection::too_large, {}},
    {"too_large_wins_over_any_value", 2.7, true, rejection::too_large, {}},
    {"largest_double", std::numeric_limits<double>::max(), false, rejection::out_of_range, {no_value, range}},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), false, rejection::out_of_range, {no_value, range}},
    {"infinity", std::numeric_limits<double>::infinity(), false, rejection::out_of_range, {no_value, range}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(entry_rules, judged_entry, testing::ValuesIn(entry_cases),
                         [](const testing::TestParamInfo<entry_case>& param) { return param.param.name; });

// The sweeps' fixture holds exactly the accepted two-decimal entries: every
// hundredth from "0.25" to "31.99", and the hundredths on either side are not
// accepted.
TEST(two_decimal_entries, are_every_accepted_hundredth_in_order) {
    const auto& entries = test_support::two_decimal_entries();
    // Ends the test here if the list is empty, as front() and back() need an element.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().text, "0.25");
    EXPECT_EQ(entries.back().text, "31.99");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const test_support::two_decimal_entry& e = entries[i];
        // Steps of exactly one between the two checked ends rule out gaps, duplicates and
        // disorder.
        if (i > 0) {
            EXPECT_EQ(e.hundredths, entries[i - 1].hundredths + 1) << e.text;
        }
        // Compared exactly, without a tolerance: the value must be the very double the division
        // gives, such as 270 / 100.0 for 2.70.
        EXPECT_EQ(e.value, e.hundredths / 100.0) << e.text;
        EXPECT_EQ(judge_entry(e.value, false), rejection::none) << e.text;
    }
    // The neighbours outside are 0.24 and 32.00, which shows that the list leaves out no accepted
    // hundredth at either end.
    EXPECT_EQ(judge_entry((entries.front().hundredths - 1) / 100.0, false), rejection::out_of_range);
    EXPECT_EQ(judge_entry((entries.back().hundredths + 1) / 100.0, false), rejection::out_of_range);
}

}  // namespace
}  // namespace calculator
