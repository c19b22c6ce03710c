#include "calculator/run_calculator.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "calculator/entry_rules.hpp"
#include "calculator/error_locations.hpp"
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

// Prompt without "? ", with the new line after the entry, one variable.
constexpr console::input_request prompt_request{prompt_text, true, console::no_question_mark_flag};

// A row of the table frame. The frame is the same for every entry, so its
// rows are made once, when the program is compiled.
struct frame_row {
    std::array<char, console::screen_columns> text{};
    std::size_t length = 0;

    constexpr void append_right_aligned(int number, std::size_t width) {
        std::array<char, 4> digits{};
        std::size_t count = 0;
        for (int rest = number; rest > 0; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
        for (std::size_t i = count; i < width; ++i) text[length++] = ' ';
        while (count > 0) text[length++] = digits[--count];
    }
};

constexpr std::array<frame_row, table_rows> frame_rows = [] {
    std::array<frame_row, table_rows> rows{};
    for (int k = 1; k <= table_rows; ++k) {
        frame_row& row = rows[static_cast<std::size_t>(k - 1)];
        row.append_right_aligned(k, 9);
        for (int column = 1; column < 4; ++column)
            if (k + 16 * column <= harmonic_count) row.append_right_aligned(k + 16 * column, 18);
        for (int i = 0; i < 11; ++i) row.text[row.length++] = ' ';
    }
    return rows;
}();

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

// Two console calls that make one step on the screen; only the first of each
// pair can fail, and a failure names `c`.
void place(console::console& con, call c, std::int16_t row, std::int16_t column, std::int16_t cursor) {
    con.locate(row, column, at(c));
    con.set_cursor_visible(cursor);
}

void print_line(console::console& con, call c, std::string_view text) {
    con.print_text(text, at(c));
    con.new_line();
}

}  // namespace

std::string_view table_row_text(int k) {
    const frame_row& row = frame_rows[static_cast<std::size_t>(k - 1)];
    return {row.text.data(), row.length};
}

// Every call that can fail names its place in the table of error_locations.hpp,
// and every check of a recorded floating-point fault is a call of its own,
// right after the step it checks, so that a report tells which step faulted.
// The transposition and the table fault on no entry that the range admits, so
// their steps are first tested as a group, at the cost of two reads of the
// status; only where a group finds a fault do its steps run again with those
// checks, and the report is the one they would always have given.
void run_calculator(console::console& con) {
    using numbers::float_step;
    using numbers::float_step_record;

    // The formats, each one numeric field, read once for the whole run.
    const console::numeric_format value_field = console::read_format(value_format);
    const console::numeric_format base_harm_field = console::read_format(base_harm_format);
    const console::numeric_format shift_field = console::read_format(shift_format);

    con.clear_screen();

    // Title.
    place(con, call::title_place, 1, 21, hidden);
    con.set_color(grey, blue, no_border, at(call::title_colour));
    print_line(con, call::title_print, title_text);
    con.set_color(grey, black, no_border, at(call::title_end_colour));

    for (;;) {
        // Prompt: the hint lines wipe the previous entry, then the entry starts
        // in column 43.
        place(con, call::range_hint_place, 3, 21, shown);
        print_line(con, call::range_hint_print, range_text);
        place(con, call::quit_hint_place, 4, 21, shown);
        print_line(con, call::quit_hint_print, quit_text);
        place(con, call::prompt_place, 3, 31, shown);
        const double value = con.input_number(prompt_request, at(call::prompt_input));
        con.check_float_error(at(call::entry_check));

        // The entry's two tests, each followed by its own check: no value
        // quits, a value outside the range just prompts again. (A reading too
        // large to hold has already ended at the check above.)
        const rejection rejected = judge_entry(value, false, [&con](entry_test test) {
            con.note_float_step(float_step::arithmetic);
            con.check_float_error(at(test == entry_test::no_value ? call::quit_test_check : call::range_test_check));
        });
        if (rejected == rejection::no_value) {
            con.clear_screen();
            con.end_program();
        }
        if (rejected == rejection::out_of_range) continue;
        const double calc_harm = value;

        // The arithmetic as one group; where that finds a fault, again with a
        // check after each step.
        transposition_result shift;
        std::array<float_step_record, transposition_step_count> steps{};
        const bool arithmetic_clean = con.run_float_group([&] {
            std::size_t taken = 0;
            shift = compute_transposition(calc_harm, [&steps, &taken](transposition_step step, const step_values& v) {
                steps[taken++] = {float_kind(step), {v.result, v.operand, v.second_operand, v.pole}};
            });
            return std::span<const float_step_record>(steps.data(), taken);
        });
        if (!arithmetic_clean) {
            shift = compute_transposition(calc_harm, [&con](transposition_step step, const step_values& v) {
                con.note_float_step(float_kind(step), {v.result, v.operand, v.second_operand, v.pole});
                con.check_float_error(at(check_after(step)));
            });
        }
        if (shift.carry_overflow) con.raise_error(numbers::error_number::overflow, at(call::carry_overflow));

        // The result panel on row 5. Every label ends in blanks, and the
        // number's locate lands in them (the label's new_line has moved the
        // cursor away), so the number overwrites part of its own label. Each
        // field is made, printed and then checked.
        place(con, call::calc_harm_label_place, 5, 2, shown);
        con.set_color(grey, red, no_border, at(call::calc_harm_colour));
        print_line(con, call::calc_harm_label_print, calc_harm_label);
        place(con, call::calc_harm_field_place, 5, 15, shown);
        print_line(con, call::calc_harm_field_print,
                   con.format_field(value_field, calc_harm, at(call::calc_harm_field_format)));
        con.check_float_error(at(call::calc_harm_field_check));

        place(con, call::base_harm_label_place, 5, 23, shown);
        con.set_color(grey, blue, no_border, at(call::base_harm_colour));
        print_line(con, call::base_harm_label_print, base_harm_label);
        place(con, call::base_harm_field_place, 5, 40, shown);
        print_line(con, call::base_harm_field_print,
                   con.format_field(base_harm_field, shift.base_harm, at(call::base_harm_field_format)));
        con.check_float_error(at(call::base_harm_field_check));

        place(con, call::transpose_label_place, 5, 44, shown);
        print_line(con, call::transpose_label_print, transpose_label);
        place(con, call::transpose_field_place, 5, 56, shown);
        print_line(con, call::transpose_field_print,
                   con.format_field(shift_field, shift.transpose, at(call::transpose_field_format)));
        con.check_float_error(at(call::transpose_field_check));

        place(con, call::detune_label_place, 5, 61, shown);
        print_line(con, call::detune_label_print, detune_label);
        place(con, call::detune_field_place, 5, 70, shown);
        print_line(con, call::detune_field_print,
                   con.format_field(shift_field, shift.detune, at(call::detune_field_format)));
        con.check_float_error(at(call::detune_field_check));

        con.set_color(grey, black, no_border, at(call::panel_end_colour));

        // Table frame: the header, then the 16 row texts, each new_line taking
        // the cursor to the next row.
        place(con, call::table_place, 7, 1, hidden);
        print_line(con, call::table_header_print, table_header_text);
        for (int k = 1; k <= table_rows; ++k) print_line(con, call::table_row_print, table_row_text(k));

        // The table's products and highlight tests as one group; where that
        // finds a fault, the table is drawn with a check after each of them,
        // and stops at the one that faulted with the table drawn up to it.
        std::array<float_step_record, harmonic_count> products{};
        int highlighted_h = 0;
        const bool table_clean = con.run_float_group([&] {
            for (int h = 1; h <= harmonic_count; ++h) {
                products[static_cast<std::size_t>(h - 1)] = {
                    float_step::arithmetic, {.result = new_harm(shift, h), .operand = shift.ratio}};
                if (h == shift.base_harm) highlighted_h = h;
            }
            return std::span<const float_step_record>(products);
        });

        // Table values; the one at h = base_harm in red.
        for (int h = 1; h <= harmonic_count; ++h) {
            place(con, call::table_value_place, table_row(h), table_column(h), hidden);
            double shifted = products[static_cast<std::size_t>(h - 1)].values.result;
            bool highlighted = h == highlighted_h;
            if (!table_clean) {
                shifted = new_harm(shift, h);
                con.note_float_step(float_step::arithmetic, {.result = shifted, .operand = shift.ratio});
                con.check_float_error(at(call::shifted_value_check));
                highlighted = h == shift.base_harm;
                con.note_float_step(float_step::arithmetic);
                con.check_float_error(at(call::highlight_test_check));
            }
            if (highlighted) {
                con.set_color(grey, red, no_border, at(call::highlight_colour));
                print_line(con, call::highlighted_value_print,
                           con.format_field(value_field, shifted, at(call::highlighted_value_format)));
                con.check_float_error(at(call::highlighted_value_check));
                con.set_color(grey, black, no_border, at(call::highlight_end_colour));
            } else {
                print_line(con, call::table_value_print,
                           con.format_field(value_field, shifted, at(call::table_value_format)));
                con.check_float_error(at(call::table_value_check));
            }
        }
    }
}

}  // namespace calculator
