#pragma once
// The console run time as the calculator sees it: one object for the whole run.
// Its operations never return failures: a bad argument or a pending
// floating-point fault ends in raise_error, which reports and ends the program.
// Every operation takes the calculator's call site; its source line is the
// call-site counter that an error report names.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "console/field_format.hpp"
#include "console/float_error.hpp"
#include "console/float_faults.hpp"
#include "console/input_line.hpp"
#include "console/platform.hpp"
#include "console/screen.hpp"

namespace console {

using call_site = std::source_location;

// An omitted locate or set_color argument.
inline constexpr std::int16_t omitted = -32768;

struct input_request {
    std::string_view prompt;  // the prompt text
    bool has_prompt = true;
    std::uint8_t flags = 0;  // 0x80: no new line after the entry; 0x40: no "? "
};

class console {
public:
    console(platform& out, screen_position start);

    // Text screen.
    void clear_screen(call_site site = call_site::current());
    void locate(std::int16_t row, std::int16_t column, call_site site = call_site::current());
    void set_cursor_visible(std::int16_t flag, call_site site = call_site::current());
    void set_color(std::int16_t foreground, std::int16_t background, std::int16_t border,
                   call_site site = call_site::current());
    void print_text(std::string_view text, call_site site = call_site::current());
    void new_line(call_site site = call_site::current());

    // Prompted numeric input; the result is the extended value rounded to a
    // double, with overflow left pending as error 6.
    double input_number(const input_request& request, call_site site = call_site::current());

    // Numeric fields.
    std::string format_field(std::string_view format, double value,
                             call_site site = call_site::current());

    // Floating-point faults of the calculator's own double arithmetic, read from
    // the status flags after one of its steps.
    void note_float_step(float_step kind);
    void check_float_error(call_site site = call_site::current());

    [[noreturn]] void end_program();
    [[noreturn]] void raise_error(std::uint8_t number, call_site site = call_site::current());

    // For tests and the platform.
    [[nodiscard]] const screen& text_screen() const { return screen_; }
    [[nodiscard]] pending_float_error& float_error() { return pending_; }

private:
    [[noreturn]] void raise_at(std::uint8_t number, std::uint32_t counter);
    void present();

    platform& platform_;
    screen screen_;
    pending_float_error pending_;
    input_line line_;
    field_format fields_;
};

}  // namespace console
