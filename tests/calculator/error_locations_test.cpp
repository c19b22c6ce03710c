// The table of the calculator's numbered calls: every number a report can
// show belongs to one call only, and the table is read the way it is written.
#include "calculator/error_locations.hpp"

#include <gtest/gtest.h>

#include <set>

namespace calculator {
namespace {

TEST(error_locations, every_call_has_its_own_number_and_none_is_0) {
    std::set<std::uint32_t> seen;
    for (const numbered_call& entry : call_numbers) {
        EXPECT_NE(entry.counter, 0U) << static_cast<int>(entry.which);  // 0 would report no location
        EXPECT_TRUE(seen.insert(entry.counter).second) << entry.counter << " twice";
    }
}

TEST(error_locations, each_call_finds_its_own_entry) {
    for (std::size_t i = 0; i < call_numbers.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(call_numbers[i].which), i);
        EXPECT_EQ(at(static_cast<call>(i)).counter, call_numbers[i].counter);
    }
}

// The table grew from the lines of the calls, in the order the program makes them.
TEST(error_locations, rise_in_the_order_of_the_program) {
    for (std::size_t i = 1; i < call_numbers.size(); ++i)
        EXPECT_LT(call_numbers[i - 1].counter, call_numbers[i].counter) << i;
}

struct step_check {
    transposition_step step;
    call check;
    std::uint32_t counter;
};

class check_after_a_step : public testing::TestWithParam<step_check> {};

TEST_P(check_after_a_step, is_the_steps_own) {
    EXPECT_EQ(check_after(GetParam().step), GetParam().check);
    EXPECT_EQ(at(check_after(GetParam().step)).counter, GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(
    error_locations, check_after_a_step,
    testing::Values(step_check{transposition_step::band_test, call::band_test_check, 114},
                    step_check{transposition_step::ratio, call::ratio_check, 115},
                    step_check{transposition_step::logarithm, call::logarithm_check, 116},
                    step_check{transposition_step::transpose, call::transpose_check, 117},
                    step_check{transposition_step::cents_rest, call::cents_rest_check, 118},
                    step_check{transposition_step::detune, call::detune_check, 119},
                    step_check{transposition_step::carry_test, call::carry_test_check, 120},
                    step_check{transposition_step::carry_cents_rest, call::carry_cents_rest_check, 121},
                    step_check{transposition_step::carry_detune, call::carry_detune_check, 122}));

}  // namespace
}  // namespace calculator
