#include "batch/work_entry.hpp"

#include <new>

#include "console/input_line.hpp"
#include "numbers/number_scan.hpp"

namespace batch {

using console::is_item_blank;

worked_entry read_entry(std::string_view text) {
    worked_entry w;
    w.text = text;
    const std::string_view line = text.substr(0, console::input_line::capacity);

    std::size_t at = 0;
    while (at < line.size() && is_item_blank(line[at])) ++at;
    w.number_start = at;

    numbers::pending_float_error faults;
    const numbers::scanned_number number = numbers::scan_number(line.substr(at), faults);
    w.number_end = at + number.consumed;
    w.calc_harm = number.value.to_double(faults);

    std::size_t rest = w.number_end;
    while (rest < text.size() && is_item_blank(text[rest])) ++rest;
    w.stopped_early = rest < text.size();
    w.cut_at_line_end = w.stopped_early && w.number_end == line.size();

    if (faults.peek() != 0) {
        w.rejected = rejection::too_large;
        w.error_number = faults.peek();
    }
    return w;
}

namespace {

// The calculator's entry rules on a number read, and the arithmetic on one
// they accept.
void judge(worked_entry& w) {
    w.rejected = calculator::judge_entry(w.calc_harm, w.rejected == rejection::too_large);
    // Made in place rather than copied from a temporary: the copy would read
    // back in wide pieces what was just written in narrow ones, and wait.
    if (w.rejected == rejection::none) ::new (&w.shift) calculator::transposition_result(calculator::compute_transposition(w.calc_harm));
}

}  // namespace

worked_entry work_entry(std::string_view text) {
    worked_entry w = read_entry(text);
    judge(w);
    return w;
}

worked_entry judged_entry(std::string_view text) {
    worked_entry w = read_entry(text);
    w.rejected = calculator::judge_entry(w.calc_harm, w.rejected == rejection::too_large);
    return w;
}

worked_entry work_value(double calc_harm) {
    worked_entry w;
    w.calc_harm = calc_harm;
    judge(w);
    return w;
}

}  // namespace batch
