#include "console/console.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "console/numeric_item.hpp"
#include "numbers/field_text.hpp"
#include "numbers/number_scan.hpp"

namespace console {

namespace {

// Error numbers from here on are internal and reported without a location.
constexpr std::uint8_t last_located_error = 240;

// " " and the decimal digits of `value`, without leading zeros.
std::string_view blank_and_digits(std::uint32_t value, std::array<char, 12>& buffer) {
    buffer[0] = ' ';
    const auto result = std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

}  // namespace

console::console(platform& out) : platform_(out), screen_(out.start_position()) {
    numbers::clear_float_status();  // faults from before the start are not the calculator's
}

void console::clear_screen() { screen_.clear_screen(); }

void console::locate(std::int16_t row, std::int16_t column, error_location at) {
    if (!screen_.locate(row, column)) raise_error(error_number::argument_out_of_range, at);
}

void console::set_cursor_visible(std::int16_t flag) {
    screen_.set_cursor_visible(flag != 0);
}

void console::set_color(std::int16_t foreground, std::int16_t background, std::int16_t border,
                        error_location at) {
    if (!screen_.set_color(foreground, background, border))
        raise_error(error_number::argument_out_of_range, at);
}

void console::print_text(std::string_view text, error_location at) {
    check_text_length(text, at);
    screen_.print_text(text);
}

void console::new_line() { screen_.new_line(); }

double console::input_number(const input_request& request, error_location at) {
    if (request.has_prompt) {
        check_text_length(request.prompt, at);
        screen_.write_text(request.prompt);  // never moved to a new line, unlike print_text
    }
    if ((request.flags & no_question_mark_flag) == 0) screen_.write_text("? ");
    edit_line();
    if ((request.flags & no_new_line_flag) == 0) screen_.new_line();
    // An overflow in either step stays pending for the caller's check.
    return read_numeric_item(line_, pending_).to_double(pending_);
}

void console::edit_line() {
    line_.length = 0;
    line_.read_position = 0;
    const bool was_visible = screen_.cursor_visible();
    screen_.set_cursor_visible(true);
    for (;;) {
        // Input running ahead (a paste) is drawn once it has caught up.
        if (!platform_.key_waiting()) present();
        const key k = platform_.read_key();
        if (k.code == enter_code) break;
        if (k.code == backspace_code || (k.code == 0 && k.scan == left_scan)) {
            erase_last();
        } else if (k.code == escape_code) {
            while (line_.length > 0) erase_last();
        } else if (line_.length < input_line::capacity) {
            line_.text[line_.length++] = k.code;
            const char echo = static_cast<char>(k.code);
            screen_.write_text(std::string_view(&echo, 1));
        }
    }
    line_.text[line_.length] = 0;
    screen_.set_cursor_visible(was_visible);
}

void console::erase_last() {
    if (line_.length == 0) return;
    --line_.length;
    screen_.move_back();
    screen_.write_text(" ");
    screen_.move_back();
}

numeric_format read_format(std::string_view format) { return {format, numbers::sole_field(format)}; }

std::string_view console::format_field(std::string_view format, double value, error_location at) {
    return format_field(read_format(format), value, at);
}

std::string_view console::format_field(const numeric_format& format, double value, error_location at) {
    check_text_length(format.text, at);
    bool out_of_memory = false;
    bool no_field = false;
    try {
        // A field alone is written straight into the kept buffer; any other
        // format is stepped through as the console's own copy.
        field_text_.clear();
        if (format.sole_field) {
            numbers::append_field_text(field_text_, *format.sole_field, value, numbers::field_fill::blanks);
        } else {
            fields_.set(format.text);
            std::optional<std::string> field = fields_.next(value);
            if (field)
                field_text_.assign(*field);
            else
                no_field = true;
        }
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    }
    if (out_of_memory) raise_error(error_number::out_of_memory, at);
    if (no_field) raise_error(error_number::argument_out_of_range, at);
    check_text_length(field_text_, at);
    return field_text_;
}

void console::note_float_step(float_step kind, const float_step_values& values) {
    note_float_status(pending_, kind, values);
}

bool console::float_group_clean(std::span<const float_step_record> steps) const {
    return pending_.peek() == 0 && !numbers::float_faults_left(steps);
}

void console::check_float_error(error_location at) {
    if (pending_.peek() != 0) raise_error(0, at);
}

void console::end_program() {
    present();  // the platform takes its cursor from here, then restores its appearance
    platform_.end(0);
    std::abort();  // a platform whose end returned: nothing of the program may run on
}

void console::raise_error(std::uint8_t number, error_location at) {
    std::uint32_t counter = at.counter;
    numbers::clear_float_status();
    // Read and cleared in one step, so a fault between a check and the report is
    // not lost; it wins over the error that brought us here.
    if (const std::uint8_t pending = pending_.take(); pending != 0) number = pending;
    // Asked for the pending error when none is pending: a fault of the program itself.
    if (number == 0) number = error_number::internal_inconsistency;
    if (number > last_located_error) counter = 0;

    screen_.set_attribute(normal_attribute);
    screen_.new_line();
    std::array<char, 12> digits{};
    screen_.write_text("Error");
    screen_.write_text(blank_and_digits(number, digits));
    if (counter != 0) {
        screen_.write_text(" at pgm-ctr:");
        screen_.write_text(blank_and_digits(counter, digits));
    }
    present();
    platform_.end_after_report(0);
    std::abort();  // as in end_program
}

void console::check_text_length(std::string_view text, error_location at) {
    if (text.size() > max_text_length) raise_error(error_number::text_too_long, at);
}

void console::present() { platform_.show(screen_.cells(), screen_.visible_cursor()); }

}  // namespace console
