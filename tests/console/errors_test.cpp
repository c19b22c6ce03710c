// Program end and run-time errors: the report line, where it goes, which error
// it names, the exit status, and the floating-point faults that lead to it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "console/console.hpp"
#include "numbers/float_status.hpp"
#include "support/fake_platform.hpp"

namespace {

using console::error_location;
using console::screen_position;
using test_support::fake_platform;
using test_support::program_ended;

// Where a call stands that a test does not look at.
constexpr error_location any_place{7};

class errors : public testing::Test {
protected:
    // Runs `action`, which must end the program, and gives the exit status.
    template <class Action>
    int status_of(Action&& action) {
        try {
            action();
        } catch (const program_ended& ended) {
            return ended.status;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    static std::string padded(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }

    fake_platform io{{10, 5}};
    console::console con{io};
};

// --- the report line --------------------------------------------------------

struct report_case {
    const char* name;
    void (*setup)(console::console&);
    void (*fail)(console::console&, error_location);
    const char* text;   // the report without the counter
    bool with_counter;  // whether the location follows the text
};

class report : public errors, public testing::WithParamInterface<report_case> {};

TEST_P(report, names_the_error_and_the_call_on_the_next_row_in_light_grey) {
    const report_case& c = GetParam();
    c.setup(con);
    const error_location site{318};
    EXPECT_EQ(status_of([&] { c.fail(con, site); }), 0);

    std::string expected = c.text;
    if (c.with_counter) expected += "318";
    // The cursor stood on row 10, so the report fills the start of row 11.
    EXPECT_EQ(io.row_text(11), padded(expected));
    for (std::size_t column = 0; column < expected.size(); ++column)
        EXPECT_EQ(io.last().cells[10][column].attribute, 0x07) << column;
    // No line end after the report: the cursor rests behind it.
    EXPECT_EQ(io.last().cursor.position,
              (screen_position{11, static_cast<int>(expected.size()) + 1}));
    EXPECT_EQ(con.float_error().peek(), 0);  // read and cleared by the report
}

void nothing(console::console&) {}
void coloured(console::console& con) { con.set_color(14, 4, 0, any_place); }
void overflow_pending(console::console& con) { con.float_error().record(6); }
void division_pending(console::console& con) { con.float_error().record(11); }

INSTANTIATE_TEST_SUITE_P(
    errors, report,
    testing::Values(
        report_case{"error_6_at_its_call", nothing,
                    [](console::console& con, error_location site) { con.raise_error(6, site); },
                    "Error 6 at pgm-ctr: ", true},
        report_case{"error_240_keeps_its_location", nothing,
                    [](console::console& con, error_location site) { con.raise_error(240, site); },
                    "Error 240 at pgm-ctr: ", true},
        report_case{"error_241_has_no_location", nothing,
                    [](console::console& con, error_location site) { con.raise_error(241, site); },
                    "Error 241", false},
        report_case{"error_244_has_no_location", nothing,
                    [](console::console& con, error_location site) { con.raise_error(244, site); },
                    "Error 244", false},
        report_case{"failed_locate_names_the_locate_and_moves_nothing", nothing,
                    [](console::console& con, error_location site) { con.locate(26, 1, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"failed_locate_column_moves_nothing_either", nothing,
                    [](console::console& con, error_location site) { con.locate(3, 81, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"bad_colour", nothing,
                    [](console::console& con, error_location site) { con.set_color(32, 0, 0, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"pending_error_wins_over_a_set_color_error", overflow_pending,
                    [](console::console& con, error_location site) { con.set_color(7, 16, 0, site); },
                    "Error 6 at pgm-ctr: ", true},
        report_case{"report_is_light_grey_on_black_whatever_the_colour", coloured,
                    [](console::console& con, error_location site) { con.raise_error(5, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"check_raises_the_pending_error_at_the_check", division_pending,
                    [](console::console& con, error_location site) { con.check_float_error(site); },
                    "Error 11 at pgm-ctr: ", true},
        report_case{"pending_error_replaces_an_internal_one_with_a_location", overflow_pending,
                    [](console::console& con, error_location site) { con.raise_error(244, site); },
                    "Error 6 at pgm-ctr: ", true},
        report_case{"text_too_long", nothing,
                    [](console::console& con, error_location site) {
                        con.print_text(std::string(console::max_text_length + 1, 'x'), site);
                    },
                    "Error 15 at pgm-ctr: ", true},
        report_case{"prompt_too_long", nothing,
                    [](console::console& con, error_location site) {
                        const std::string prompt(console::max_text_length + 1, 'x');
                        con.input_number({prompt, true, 0x40}, site);
                    },
                    "Error 15 at pgm-ctr: ", true},
        report_case{"format_without_a_numeric_field", nothing,
                    [](console::console& con, error_location site) { con.format_field("abc", 1.0, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"empty_format", nothing,
                    [](console::console& con, error_location site) { con.format_field("", 1.0, site); },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"no_numeric_field_after_a_format_with_one", nothing,
                    [](console::console& con, error_location site) {
                        con.format_field("###.##", 1.0, site);
                        con.format_field("abc", 1.0, site);
                    },
                    "Error 5 at pgm-ctr: ", true},
        report_case{"pending_error_wins_over_a_format_error", division_pending,
                    [](console::console& con, error_location site) { con.format_field("", 1.0, site); },
                    "Error 11 at pgm-ctr: ", true},
        report_case{"format_too_long", nothing,
                    [](console::console& con, error_location site) {
                        con.format_field(std::string(console::max_text_length + 1, '#'), 1.0, site);
                    },
                    "Error 15 at pgm-ctr: ", true},
        report_case{"field_result_too_long", nothing,
                    [](console::console& con, error_location site) {
                        // The longest format: a one-digit field, then literal text.
                        const std::string format = "#" + std::string(console::max_text_length - 1, 'x');
                        con.format_field(format, 99.0, site);  // "%99" and the literal text
                    },
                    "Error 15 at pgm-ctr: ", true},
        report_case{"asked_for_a_pending_error_when_none_is_pending", nothing,
                    [](console::console& con, error_location site) { con.raise_error(0, site); },
                    "Error 242", false}),
    [](const testing::TestParamInfo<report_case>& param) { return param.param.name; });

// The location is the caller's number, in decimal without leading zeros; 0
// stands for none.
struct location_case {
    std::uint32_t counter;
    const char* report;
};

class reported_location : public errors, public testing::WithParamInterface<location_case> {};

TEST_P(reported_location, is_the_number_the_caller_gave) {
    EXPECT_EQ(status_of([&] { con.locate(26, 1, {GetParam().counter}); }), 0);
    EXPECT_EQ(io.row_text(11), padded(GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(errors, reported_location,
                         testing::Values(location_case{90, "Error 5 at pgm-ctr: 90"},
                                         location_case{1, "Error 5 at pgm-ctr: 1"},
                                         location_case{100, "Error 5 at pgm-ctr: 100"},
                                         location_case{4294967295U, "Error 5 at pgm-ctr: 4294967295"},
                                         location_case{0, "Error 5"}));

TEST_F(errors, a_report_from_row_24_scrolls_first_and_stands_on_row_24) {
    con.locate(24, 1, any_place);
    con.print_text("last row", any_place);
    con.locate(25, 1, any_place);
    con.print_text("bottom", any_place);
    con.locate(24, 9, any_place);
    EXPECT_EQ(status_of([&] { con.raise_error(244, any_place); }), 0);
    EXPECT_EQ(io.row_text(23), padded("last row"));
    EXPECT_EQ(io.row_text(24), padded("Error 244"));
    EXPECT_EQ(io.row_text(25), padded("bottom"));
}

TEST_F(errors, a_report_from_row_25_goes_to_row_24_and_leaves_row_25) {
    con.locate(25, 1, any_place);
    con.print_text("bottom", any_place);
    EXPECT_EQ(status_of([&] { con.raise_error(244, any_place); }), 0);
    EXPECT_EQ(io.row_text(24), padded("Error 244"));
    EXPECT_EQ(io.row_text(25), padded("bottom"));
}

// --- the end of the program -------------------------------------------------

TEST_F(errors, quit_leaves_a_blank_screen_with_the_cursor_home_and_status_0) {
    con.set_color(7, 1, 0, any_place);
    con.print_text("gone", any_place);
    con.set_color(7, 0, 0, any_place);
    con.clear_screen();
    EXPECT_EQ(status_of([&] { con.end_program(); }), 0);
    EXPECT_EQ(io.presents(), 1U);  // output is shown once, at the end
    for (const console::grid_row& row : io.last().cells)
        for (const console::cell& c : row) ASSERT_EQ(c, (console::cell{32, 0x07}));
    EXPECT_EQ(io.last().cursor.position, (screen_position{1, 1}));
    EXPECT_EQ(io.end_status(), 0);
}

TEST_F(errors, output_alone_is_not_shown_before_the_end) {
    for (int i = 0; i < 30; ++i) {
        con.print_text("some text", any_place);
        con.new_line();
    }
    EXPECT_EQ(io.presents(), 0U);
    EXPECT_EQ(status_of([&] { con.raise_error(5, any_place); }), 0);
    EXPECT_EQ(io.presents(), 1U);
}

TEST_F(errors, check_without_a_pending_error_changes_nothing) {
    con.check_float_error(any_place);
    EXPECT_EQ(io.presents(), 0U);
    EXPECT_EQ(con.text_screen().cursor_row(), 10);
    EXPECT_EQ(con.text_screen().cursor_column(), 5);
}

TEST_F(errors, the_longest_text_is_accepted) {
    con.print_text(std::string(console::max_text_length, 'x'), any_place);
    EXPECT_EQ(io.presents(), 0U);
}

TEST_F(errors, format_field_gives_the_field_text_and_shows_nothing) {
    EXPECT_EQ(con.format_field("###.##", 2.7, any_place), "  2.70");
    EXPECT_EQ(con.format_field("+##", 5, any_place), " +5");
    EXPECT_EQ(con.format_field("##", 2, any_place), " 2");
    // Formats with literal text or two fields between those of one field
    // alone: each call reads the format it is given.
    EXPECT_EQ(con.format_field("x##y", 3, any_place), "x 3y");
    EXPECT_EQ(con.format_field("##", 4, any_place), " 4");
    EXPECT_EQ(con.format_field("## ##", 6, any_place), " 6 ");
    EXPECT_EQ(con.format_field("## ##", 7, any_place), " 7 ");
    EXPECT_EQ(con.format_field("###.##", 31.99, any_place), " 31.99");
    EXPECT_EQ(io.presents(), 0U);
    EXPECT_EQ(con.float_error().peek(), 0);
}

// --- floating-point faults of the calculator's steps ------------------------

// Each step runs on a volatile zero, so the machine really computes it, and
// gives the values it went from and to. Where the machine has status flags the
// console reads them; where it has none it tells the fault from the values.
struct fault_case {
    const char* name;
    numbers::float_step kind;
    numbers::float_step_values (*step)(const volatile double& zero);
    std::uint8_t pending;  // 0: silent
};

using values = numbers::float_step_values;
constexpr double largest = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();

values quotient(double dividend, double divisor) {
    return {.result = dividend / divisor, .operand = dividend, .second_operand = divisor, .pole = divisor};
}

// A whole number converted to an integer: where there are status flags, lrint
// raises the invalid flag for a value beyond its range (64 bits; the 16-bit
// edges are tested below). Where there are none, nothing is converted.
values converted(double whole) {
    if constexpr (numbers::float_flag::in_hardware) {
        [[maybe_unused]] volatile long integer = std::lrint(whole);
    }
    return {.result = whole, .operand = whole};
}

const fault_case fault_cases[] = {
    {"division_by_zero", numbers::float_step::division,
     [](const volatile double& zero) { return quotient(1.0, zero); }, 11},
    {"zero_by_zero", numbers::float_step::division, [](const volatile double& zero) { return quotient(zero, zero); },
     11},
    {"infinity_by_infinity", numbers::float_step::division,
     [](const volatile double& zero) { return quotient(zero + infinity, zero + infinity); }, 11},
    {"overflow_in_a_division", numbers::float_step::division,
     [](const volatile double& zero) { return quotient(zero + largest, 0.5); }, 6},
    // Not a library square root of -1: mingw-w64's returns its NaN without
    // raising the flag. The step decides the number, not the operation: zero
    // by zero inside a step that is no division is error 5.
    {"zero_by_zero_in_an_arithmetic_step", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero;
         return values{.result = x / x, .operand = x, .second_operand = x};
     },
     5},
    {"logarithm_of_minus_one", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double minus_one = zero - 1.0;
         return values{.result = std::log2(minus_one), .operand = minus_one, .pole = minus_one};
     },
     5},
    {"logarithm_of_zero", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero;
         return values{.result = std::log2(x), .operand = x, .pole = x};
     },
     11},
    {"infinity_minus_infinity", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + infinity;
         return values{.result = x - x, .operand = x, .second_operand = x};
     },
     5},
    {"zero_times_infinity", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + infinity;
         return values{.result = zero * x, .operand = zero, .second_operand = x};
     },
     5},
    {"overflow", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + largest;
         return values{.result = x * 2.0, .operand = x};
     },
     6},
    {"overflow_in_a_chain_with_a_zero_operand", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + largest;
         return values{.result = 1200.0 * x - 100.0 * zero, .operand = x, .second_operand = zero};
     },
     6},
    {"conversion_out_of_range", numbers::float_step::conversion,
     [](const volatile double& zero) { return converted(std::floor(zero + 1e30)); }, 6},
    {"conversion_of_a_nan", numbers::float_step::conversion,
     [](const volatile double& zero) { return converted(std::floor(zero + std::nan(""))); }, 6},
    {"conversion_in_range", numbers::float_step::conversion,
     [](const volatile double& zero) { return converted(std::floor(zero - 32767.5)); }, 0},
    {"a_nan_operand_passes_quietly", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + std::nan("");
         return values{.result = x + 1.0, .operand = x};
     },
     0},
    {"an_infinite_operand_passes_quietly", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + infinity;
         return values{.result = x * 2.0, .operand = x};
     },
     0},
    {"underflow_is_silent", numbers::float_step::arithmetic,
     [](const volatile double& zero) {
         const double x = zero + std::numeric_limits<double>::min();
         return values{.result = x / 3.0, .operand = x, .pole = 3.0};
     },
     0},
    {"inexact_is_silent", numbers::float_step::division,
     [](const volatile double& zero) { return quotient(zero + 1.0, 3.0); }, 0},
};

class float_faults : public errors, public testing::WithParamInterface<fault_case> {};

TEST_P(float_faults, are_recorded_after_the_step) {
    const fault_case& c = GetParam();
    numbers::clear_float_status();
    const volatile double zero = 0.0;
    con.note_float_step(c.kind, c.step(zero));
    EXPECT_EQ(con.float_error().peek(), c.pending);
}

// The same table through the detection from values alone, which a machine
// without status flags relies on: here it must agree with the flags.
TEST_P(float_faults, are_told_from_the_values_of_the_step) {
    const fault_case& c = GetParam();
    const volatile double zero = 0.0;
    const values v = c.step(zero);
    numbers::clear_float_status();
    EXPECT_EQ(numbers::float_fault_number(numbers::float_faults_of(v, c.kind), c.kind), c.pending);
}

// Steps tested as a group: the test after all of them finds the fault that
// the step in the middle would have recorded and records nothing; the status
// is left clear, so that the step run again records its fault as before.
TEST_P(float_faults, are_found_after_a_group_and_recorded_when_run_again) {
    const fault_case& c = GetParam();
    numbers::clear_float_status();
    const volatile double zero = 0.0;
    int runs = 0;
    std::array<numbers::float_step_record, 3> group{};
    const bool clean = con.run_float_group([&] {
        ++runs;
        group = {{{numbers::float_step::division, quotient(zero + 1.0, 4.0)},
                  {c.kind, c.step(zero)},
                  {numbers::float_step::division, quotient(zero + 3.0, 2.0)}}};
        return std::span<const numbers::float_step_record>(group);
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clean, c.pending == 0);
    EXPECT_EQ(con.float_error().peek(), 0);
    con.note_float_step(c.kind, c.step(zero));
    EXPECT_EQ(con.float_error().peek(), c.pending);
}

INSTANTIATE_TEST_SUITE_P(errors, float_faults, testing::ValuesIn(fault_cases),
                         [](const testing::TestParamInfo<fault_case>& param) { return param.param.name; });

TEST(float_conversion, fits_exactly_the_16_bit_range) {
    const auto number = [](double whole) {
        return numbers::float_fault_number(numbers::float_faults_of({.result = whole}, numbers::float_step::conversion),
                                           numbers::float_step::conversion);
    };
    EXPECT_EQ(number(-32768), 0);
    EXPECT_EQ(number(32767), 0);
    EXPECT_EQ(number(32768), 6);
    EXPECT_EQ(number(-32769), 6);
    EXPECT_EQ(number(std::nan("")), 6);
    EXPECT_EQ(number(infinity), 6);
}

// A fault from before a group belongs to the first step checked after it: the
// group does not run, and the fault stays where that step's check finds it.
TEST_F(errors, a_group_of_steps_does_not_run_after_a_fault) {
    const auto group = [](int& runs) {
        return [&runs] {
            ++runs;
            return std::span<const numbers::float_step_record>{};
        };
    };
    int runs = 0;
    numbers::clear_float_status();
    con.float_error().record(6);
    EXPECT_FALSE(con.run_float_group(group(runs)));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(con.float_error().peek(), 6);

    if constexpr (numbers::float_flag::in_hardware) {
        console::console fresh{io};
        volatile double zero = 0.0;
        [[maybe_unused]] volatile double quotient = 1.0 / zero;  // left standing in the status
        EXPECT_FALSE(fresh.run_float_group(group(runs)));
        EXPECT_EQ(runs, 0);
        fresh.note_float_step(numbers::float_step::division, {.result = quotient, .operand = 1.0, .pole = zero});
        EXPECT_EQ(fresh.float_error().peek(), 11);
    }
}

TEST_F(errors, the_first_fault_wins_until_it_is_reported) {
    volatile double zero = 0.0;
    numbers::clear_float_status();
    con.note_float_step(numbers::float_step::division, quotient(1.0, zero));
    const double x = zero + largest;
    con.note_float_step(numbers::float_step::arithmetic, {.result = x * (zero + 2.0), .operand = x});
    EXPECT_EQ(status_of([&] { con.check_float_error(any_place); }), 0);
    EXPECT_EQ(io.row_text(11).substr(0, 20), "Error 11 at pgm-ctr:");
}

}  // namespace
