#pragma once
// The calculator's calls that can end in an error report, each with the number
// the report shows after "pgm-ctr:". The numbers are fixed: users quote them
// (the README and the manual page show the one of an entry too large to hold),
// so an edit of the calculator never changes one, and a new call takes a number
// no other call has. They started out as the calls' line numbers, which is why
// they rise in the order the program makes the calls.
#include <array>
#include <cstddef>
#include <cstdint>

#include "calculator/transposition.hpp"
#include "console/console.hpp"

namespace calculator {

// In the order the program makes the calls.
enum class call : std::uint8_t {
    // The title.
    title_place,
    title_colour,
    title_print,
    title_end_colour,
    // The prompt and the entry.
    range_hint_place,
    range_hint_print,
    quit_hint_place,
    quit_hint_print,
    prompt_place,
    prompt_input,
    entry_check,  // after the entry is stored: an entry too large to hold ends here
    quit_test_check,
    range_test_check,
    // The transposition, one check after each step, in the order of transposition_step.
    band_test_check,
    ratio_check,
    logarithm_check,
    transpose_check,
    cents_rest_check,
    detune_check,
    carry_test_check,
    carry_cents_rest_check,
    carry_detune_check,
    carry_overflow,
    // The result panel.
    calc_harm_label_place,
    calc_harm_colour,
    calc_harm_label_print,
    calc_harm_field_place,
    calc_harm_field_format,
    calc_harm_field_print,
    calc_harm_field_check,
    base_harm_label_place,
    base_harm_colour,
    base_harm_label_print,
    base_harm_field_place,
    base_harm_field_format,
    base_harm_field_print,
    base_harm_field_check,
    transpose_label_place,
    transpose_label_print,
    transpose_field_place,
    transpose_field_format,
    transpose_field_print,
    transpose_field_check,
    detune_label_place,
    detune_label_print,
    detune_field_place,
    detune_field_format,
    detune_field_print,
    detune_field_check,
    panel_end_colour,
    // The table.
    table_place,
    table_header_print,
    table_row_print,
    table_value_place,
    shifted_value_check,
    highlight_test_check,
    highlight_colour,
    highlighted_value_format,
    highlighted_value_print,
    highlighted_value_check,
    highlight_end_colour,
    table_value_format,
    table_value_print,
    table_value_check,
    count
};

struct numbered_call {
    call which;
    std::uint32_t counter;
};

// Entry i is the call with the value i.
inline constexpr std::array<numbered_call, static_cast<std::size_t>(call::count)> call_numbers{{
    {call::title_place, 76},
    {call::title_colour, 77},
    {call::title_print, 78},
    {call::title_end_colour, 79},
    {call::range_hint_place, 84},
    {call::range_hint_print, 85},
    {call::quit_hint_place, 86},
    {call::quit_hint_print, 87},
    {call::prompt_place, 88},
    {call::prompt_input, 89},
    {call::entry_check, 90},
    {call::quit_test_check, 95},
    {call::range_test_check, 106},
    {call::band_test_check, 114},
    {call::ratio_check, 115},
    {call::logarithm_check, 116},
    {call::transpose_check, 117},
    {call::cents_rest_check, 118},
    {call::detune_check, 119},
    {call::carry_test_check, 120},
    {call::carry_cents_rest_check, 121},
    {call::carry_detune_check, 122},
    {call::carry_overflow, 126},
    {call::calc_harm_label_place, 130},
    {call::calc_harm_colour, 131},
    {call::calc_harm_label_print, 132},
    {call::calc_harm_field_place, 133},
    {call::calc_harm_field_format, 134},
    {call::calc_harm_field_print, 135},
    {call::calc_harm_field_check, 136},
    {call::base_harm_label_place, 138},
    {call::base_harm_colour, 139},
    {call::base_harm_label_print, 140},
    {call::base_harm_field_place, 141},
    {call::base_harm_field_format, 142},
    {call::base_harm_field_print, 143},
    {call::base_harm_field_check, 144},
    {call::transpose_label_place, 146},
    {call::transpose_label_print, 147},
    {call::transpose_field_place, 148},
    {call::transpose_field_format, 149},
    {call::transpose_field_print, 150},
    {call::transpose_field_check, 151},
    {call::detune_label_place, 153},
    {call::detune_label_print, 154},
    {call::detune_field_place, 155},
    {call::detune_field_format, 156},
    {call::detune_field_print, 157},
    {call::detune_field_check, 158},
    {call::panel_end_colour, 160},
    {call::table_place, 164},
    {call::table_header_print, 165},
    {call::table_row_print, 166},
    {call::table_value_place, 170},
    {call::shifted_value_check, 173},
    {call::highlight_test_check, 176},
    {call::highlight_colour, 178},
    {call::highlighted_value_format, 179},
    {call::highlighted_value_print, 180},
    {call::highlighted_value_check, 181},
    {call::highlight_end_colour, 182},
    {call::table_value_format, 184},
    {call::table_value_print, 185},
    {call::table_value_check, 186},
}};

constexpr console::error_location at(call c) {
    return {call_numbers[static_cast<std::size_t>(c)].counter};
}

// The check after a step of the transposition.
constexpr call check_after(transposition_step step) {
    return static_cast<call>(static_cast<std::size_t>(call::band_test_check) + static_cast<std::size_t>(step));
}
static_assert(check_after(transposition_step::carry_detune) == call::carry_detune_check);

}  // namespace calculator
