#include "calculator/run_calculator.hpp"

#include <cstdint>

#include "calculator/transposition.hpp"

namespace calculator {
namespace {

// Foreground, background and border of the three colour settings.
constexpr std::int16_t grey = 7;
constexpr std::int16_t black = 0;
constexpr std::int16_t blue = 1;
constexpr std::int16_t red = 4;
constexpr std::int16_t no_border = 0;

constexpr std::int16_t shown = 1;
constexpr std::int16_t hidden = 0;

// The accepted range, lowest_entry to entry_limit, stands in screen_texts.hpp
// next to the hint that announces it.

// Prompt without "? ", with the new line after the entry, one variable.
constexpr std::uint8_t no_question_mark = 0x40;
constexpr console::input_request prompt_request{prompt_text, true, no_question_mark};

std::string right_aligned(int number, std::size_t width) {
    const std::string digits = std::to_string(number);
    return std::string(width - digits.size(), ' ') + digits;
}

console::float_step float_kind(transposition_step step) {
    switch (kind_of(step)) {
        case step_kind::division: return console::float_step::division;
        case step_kind::conversion: return console::float_step::conversion;
        case step_kind::arithmetic: break;
    }
    return console::float_step::arithmetic;
}

std::int16_t table_row(int h) { return static_cast<std::int16_t>(8 + (h - 1) % table_rows); }
std::int16_t table_column(int h) { return static_cast<std::int16_t>(12 + 18 * ((h - 1) / table_rows)); }

}  // namespace

std::string table_row_text(int k) {
    std::string row = right_aligned(k, 9) + right_aligned(k + 16, 18) + right_aligned(k + 32, 18);
    if (k + 48 <= harmonic_count) row += right_aligned(k + 48, 18);
    return row + std::string(11, ' ');
}

// One console call per line: the line is the call-site counter that an error
// report names.
void run_calculator(console::console& con) {
    using console::float_step;

    con.clear_screen();

    // Title.
    con.locate(1, 21);
    con.set_cursor_visible(hidden);
    con.set_color(grey, blue, no_border);
    con.print_text(title_text);
    con.new_line();
    con.set_color(grey, black, no_border);

    for (;;) {
        // Prompt: the hint lines wipe the previous entry, then the entry starts
        // in column 43.
        con.locate(3, 21);
        con.set_cursor_visible(shown);
        con.print_text(range_text);
        con.new_line();
        con.locate(4, 21);
        con.set_cursor_visible(shown);
        con.print_text(quit_text);
        con.new_line();
        con.locate(3, 31);
        con.set_cursor_visible(shown);
        const double value = con.input_number(prompt_request);
        con.check_float_error();

        // Quit test; minus zero is zero.
        const bool quit = value == 0;
        con.note_float_step(float_step::arithmetic);
        con.check_float_error();
        if (quit) {
            con.clear_screen();
            con.end_program();
        }

        const double calc_harm = value;

        // Range test: 0.25 <= calc_harm < 32, anything else just prompts again.
        const bool out_of_range = calc_harm < lowest_entry || calc_harm >= entry_limit;
        con.note_float_step(float_step::arithmetic);
        con.check_float_error();
        if (out_of_range) continue;

        const auto after_step = [&con](transposition_step step, const step_values& v) {
            con.note_float_step(float_kind(step), {v.result, v.operand, v.second_operand, v.pole});
            switch (step) {
                case transposition_step::band_test: con.check_float_error(); break;
                case transposition_step::ratio: con.check_float_error(); break;
                case transposition_step::logarithm: con.check_float_error(); break;
                case transposition_step::transpose: con.check_float_error(); break;
                case transposition_step::cents_rest: con.check_float_error(); break;
                case transposition_step::detune: con.check_float_error(); break;
                case transposition_step::carry_test: con.check_float_error(); break;
                case transposition_step::carry_cents_rest: con.check_float_error(); break;
                case transposition_step::carry_detune: con.check_float_error(); break;
            }
        };
        const transposition_result shift = compute_transposition(calc_harm, after_step);
        if (shift.carry_overflow) con.raise_error(console::error_number::overflow);

        // Result panel on row 5: each number over the blank tail of its label.
        con.locate(5, 2);
        con.set_cursor_visible(shown);
        con.set_color(grey, red, no_border);
        con.print_text(calc_harm_label);
        con.new_line();
        con.locate(5, 15);
        con.set_cursor_visible(shown);
        const std::string calc_harm_field = con.format_field(value_format, calc_harm);
        con.print_text(calc_harm_field);
        con.new_line();
        con.check_float_error();

        con.locate(5, 23);
        con.set_cursor_visible(shown);
        con.set_color(grey, blue, no_border);
        con.print_text(base_harm_label);
        con.new_line();
        con.locate(5, 40);
        con.set_cursor_visible(shown);
        const std::string base_harm_field = con.format_field(base_harm_format, shift.base_harm);
        con.print_text(base_harm_field);
        con.new_line();
        con.check_float_error();

        con.locate(5, 44);
        con.set_cursor_visible(shown);
        con.print_text(transpose_label);
        con.new_line();
        con.locate(5, 56);
        con.set_cursor_visible(shown);
        const std::string transpose_field = con.format_field(shift_format, shift.transpose);
        con.print_text(transpose_field);
        con.new_line();
        con.check_float_error();

        con.locate(5, 61);
        con.set_cursor_visible(shown);
        con.print_text(detune_label);
        con.new_line();
        con.locate(5, 70);
        con.set_cursor_visible(shown);
        const std::string detune_field = con.format_field(shift_format, shift.detune);
        con.print_text(detune_field);
        con.new_line();
        con.check_float_error();

        con.set_color(grey, black, no_border);

        // Table frame: the header, then the 16 row texts, each new_line taking
        // the cursor to the next row.
        con.locate(7, 1);
        con.set_cursor_visible(hidden);
        con.print_text(table_header_text);
        con.new_line();
        for (int k = 1; k <= table_rows; ++k) {
            con.print_text(table_row_text(k));
            con.new_line();
        }

        // Table values; the one at h = base_harm in red.
        for (int h = 1; h <= harmonic_count; ++h) {
            con.locate(table_row(h), table_column(h));
            con.set_cursor_visible(hidden);
            const double shifted = new_harm(shift, h);
            con.note_float_step(float_step::arithmetic, {.result = shifted, .operand = shift.ratio});
            con.check_float_error();
            const bool highlighted = h == shift.base_harm;
            con.note_float_step(float_step::arithmetic);
            con.check_float_error();
            if (highlighted) {
                con.set_color(grey, red, no_border);
                const std::string highlighted_field = con.format_field(value_format, shifted);
                con.print_text(highlighted_field);
                con.new_line();
                con.check_float_error();
                con.set_color(grey, black, no_border);
            } else {
                const std::string field = con.format_field(value_format, shifted);
                con.print_text(field);
                con.new_line();
                con.check_float_error();
            }
        }
    }
}

}  // namespace calculator
