#pragma once
// The console run time as the calculator sees it: one object for the whole run.
// Its operations never return failures: a bad argument or a pending
// floating-point fault ends in raise_error, which reports and ends the program.
// Every operation that can fail takes the location its caller gives it: the
// number the report shows after "pgm-ctr:", also for an error met deep inside
// the operation.
//
// The screen is handed to the platform before each wait for a key that is
// not already waiting, and at the end of the program, never per character.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numbers/field_format.hpp"
#include "numbers/float_error.hpp"
#include "numbers/float_faults.hpp"
#include "console/input_line.hpp"
#include "console/platform.hpp"
#include "console/screen.hpp"

namespace console {

// The console is built on the numbers: its fields, its fault record and the
// numbers of its error report.
using numbers::field_format;
using numbers::float_step;
using numbers::float_step_record;
using numbers::float_step_values;
using numbers::pending_float_error;
namespace error_number = numbers::error_number;

// Where a failing call stands in the calling program: a fixed number of the
// caller's own (the calculator keeps its numbers in one table), shown in the
// report; 0 for none.
struct error_location {
    std::uint32_t counter = 0;
};

// A format read once, for a program that formats many values with it: the
// text (which must outlive it) and, where the format is one numeric field and
// nothing else, that field.
struct numeric_format {
    std::string_view text;
    std::optional<numbers::field_description> sole_field;
};
numeric_format read_format(std::string_view format);

// The longest text the console takes; a longer one raises error 15.
inline constexpr std::size_t max_text_length = 32750;

struct input_request {
    std::string_view prompt;  // the prompt text
    bool has_prompt = true;
    std::uint8_t flags = 0;  // 0x80: no new line after the entry; 0x40: no "? "
};
inline constexpr std::uint8_t no_new_line_flag = 0x80;
inline constexpr std::uint8_t no_question_mark_flag = 0x40;

class console {
public:
    // Starts on whatever the platform shows (nothing is cleared) with the
    // cursor at the platform's position but hidden, colour 7 and border 0, and
    // with the fault record empty.
    explicit console(platform& out);
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // Text screen. locate and set_color take `omitted` for an argument left out
    // and raise error 5 on a value out of range (a failed locate moves nothing;
    // a failed set_color keeps the steps before the bad argument). print_text
    // raises error 15 for a text over max_text_length characters.
    void clear_screen();
    void locate(std::int16_t row, std::int16_t column, error_location at);
    void set_cursor_visible(std::int16_t flag);
    void set_color(std::int16_t foreground, std::int16_t background, std::int16_t border, error_location at);
    void print_text(std::string_view text, error_location at);
    void new_line();

    // Prompted numeric input: the prompt, the "? " unless flag 0x40, the line
    // editor, the new line unless flag 0x80, then the first number of the line.
    // The result is the extended value rounded to a double; an overflow is left
    // pending as error 6 for the caller's check_float_error.
    double input_number(const input_request& request, error_location at);

    // The line editor alone: fills line() from the keyboard until Enter.
    void edit_line();
    [[nodiscard]] const input_line& line() const { return line_; }

    // Numeric fields: the field text of `value` in `format`, valid until the
    // next format_field. Raises error 5 when the format has no numeric field,
    // 15 for a format over max_text_length and 7 when memory for the texts
    // runs out.
    std::string_view format_field(std::string_view format, double value, error_location at);
    // The same for a format read by read_format, with the same errors.
    std::string_view format_field(const numeric_format& format, double value, error_location at);

    // Floating-point faults of the calculator's own double arithmetic after one
    // of its steps (first fault wins): read from the status flags, or told from
    // the step's values where the machine has none.
    void note_float_step(float_step kind, const float_step_values& values = {});
    // Steps that almost never fault can be tested as a group: `run_steps` runs
    // them and returns a record of each (a span of float_step_record), and the
    // status is read once before them and once after (where the machine keeps
    // no status, the records tell). True when neither finds a fault and none
    // is pending; nothing is recorded either way. On false the caller runs the
    // steps again, each with note_float_step and its check, which then stops
    // at the step that faulted as if every step had been checked all along: a
    // fault standing before the group is left for the first of those checks,
    // and the group is not run; a fault the group raised is cleared, for its
    // own step to raise again.
    template <class Steps>
    [[nodiscard]] bool run_float_group(Steps&& run_steps) {
        if (!float_group_clean({})) return false;
        if (float_group_clean(run_steps())) return true;
        numbers::clear_live_float_faults();
        return false;
    }
    // Raises the pending floating-point error, if any, at `at`.
    void check_float_error(error_location at);

    // Shows the final screen and ends the process with status 0.
    [[noreturn]] void end_program();
    // Puts "Error <number>" (and the location, for numbers up to 240) on the
    // row below the cursor, shows the screen and ends. A fault still in the
    // record is reported instead of `number`; 0 asks for the recorded fault.
    [[noreturn]] void raise_error(std::uint8_t number, error_location at);

    // For tests and the platform.
    [[nodiscard]] const screen& text_screen() const { return screen_; }
    [[nodiscard]] pending_float_error& float_error() { return pending_; }

private:
    void check_text_length(std::string_view text, error_location at);
    [[nodiscard]] bool float_group_clean(std::span<const float_step_record> steps) const;
    void erase_last();
    void present();

    platform& platform_;
    screen screen_;
    pending_float_error pending_;
    input_line line_;
    field_format fields_;
    std::string field_text_;  // the last field text, its buffer kept
};

}  // namespace console
