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
constexpr console::input_request prompt_request{prompt_text, true, console::no_question_mark_flag};

std::string right_aligned(int number, std::size_t width) {
    const std::string digits = std::to_string(number);
    return std::string(width - digits.size(), ' ') + digits;
}

numbers::float_step float_kind(transposition_step step) {
    switch (kind_of(step)) {
        case step_kind::division: return numbers::float_step::division;
        case step_kind::conversion: return numbers::float_step::conversion;
        case step_kind::arithmetic: break;
    }
    return numbers::float_step::arithmetic;
}

std::int16_t table_row(int h) { return static_cast<std::int16_t>(8 + (h - 1) % table_rows); }
std::int16_t table_column(int h) { return static_cast<std::int16_t>(12 + 18 * ((h - 1) / table_rows)); }

// Two console calls that make one step on the screen. Each takes the call
// site of its caller and hands it to both calls: of each pair only the first
// (locate, print_text) can raise an error, so every call that can raise still
// reports a line of the main loop of its own.
void place(console::console& con, std::int16_t row, std::int16_t column, std::int16_t cursor,
           console::call_site site = console::call_site::current()) {
    con.locate(row, column, site);
    con.set_cursor_visible(cursor, site);
}

void print_line(console::console& con, std::string_view text,
                console::call_site site = console::call_site::current()) {
    con.print_text(text, site);
    con.new_line(site);
}

}  // namespace

std::string table_row_text(int k) {
    std::string row = right_aligned(k, 9) + right_aligned(k + 16, 18) + right_aligned(k + 32, 18);
    if (k + 48 <= harmonic_count) row += right_aligned(k + 48, 18);
    return row + std::string(11, ' ');
}

// One console call, or one helper's pair of calls, per line: the line is the
// call-site counter that an error report names. So every check of a pending
// floating-point fault stays a call of its own, after the step it checks.
void run_calculator(console::console& con) {
    using numbers::float_step;

    con.clear_screen();

    // Title.
    place(con, 1, 21, hidden);
    con.set_color(grey, blue, no_border);
    print_line(con, title_text);
    con.set_color(grey, black, no_border);

    for (;;) {
        // Prompt: the hint lines wipe the previous entry, then the entry starts
        // in column 43.
        place(con, 3, 21, shown);
        print_line(con, range_text);
        place(con, 4, 21, shown);
        print_line(con, quit_text);
        place(con, 3, 31, shown);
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

        // Each step of the arithmetic is checked at a line of its own, so that
        // the report names the step that faulted.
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
        if (shift.carry_overflow) con.raise_error(numbers::error_number::overflow);

        // Result panel on row 5: each number over the blank tail of its label,
        // its field made, printed and checked at lines of their own.
        place(con, 5, 2, shown);
        con.set_color(grey, red, no_border);
        print_line(con, calc_harm_label);
        place(con, 5, 15, shown);
        const std::string calc_harm_field = con.format_field(value_format, calc_harm);
        print_line(con, calc_harm_field);
        con.check_float_error();

        place(con, 5, 23, shown);
        con.set_color(grey, blue, no_border);
        print_line(con, base_harm_label);
        place(con, 5, 40, shown);
        const std::string base_harm_field = con.format_field(base_harm_format, shift.base_harm);
        print_line(con, base_harm_field);
        con.check_float_error();

        place(con, 5, 44, shown);
        print_line(con, transpose_label);
        place(con, 5, 56, shown);
        const std::string transpose_field = con.format_field(shift_format, shift.transpose);
        print_line(con, transpose_field);
        con.check_float_error();

        place(con, 5, 61, shown);
        print_line(con, detune_label);
        place(con, 5, 70, shown);
        const std::string detune_field = con.format_field(shift_format, shift.detune);
        print_line(con, detune_field);
        con.check_float_error();

        con.set_color(grey, black, no_border);

        // Table frame: the header, then the 16 row texts, each new_line taking
        // the cursor to the next row.
        place(con, 7, 1, hidden);
        print_line(con, table_header_text);
        for (int k = 1; k <= table_rows; ++k) print_line(con, table_row_text(k));

        // Table values; the one at h = base_harm in red.
        for (int h = 1; h <= harmonic_count; ++h) {
            place(con, table_row(h), table_column(h), hidden);
            const double shifted = new_harm(shift, h);
            con.note_float_step(float_step::arithmetic, {.result = shifted, .operand = shift.ratio});
            con.check_float_error();
            const bool highlighted = h == shift.base_harm;
            con.note_float_step(float_step::arithmetic);
            con.check_float_error();
            if (highlighted) {
                con.set_color(grey, red, no_border);
                const std::string highlighted_field = con.format_field(value_format, shifted);
                print_line(con, highlighted_field);
                con.check_float_error();
                con.set_color(grey, black, no_border);
            } else {
                const std::string field = con.format_field(value_format, shifted);
                print_line(con, field);
                con.check_float_error();
            }
        }
    }
}

}  // namespace calculator
