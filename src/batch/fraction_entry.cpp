#include "batch/fraction_entry.hpp"

#include <cstdint>
#include <optional>

#include "console/input_line.hpp"
#include "numbers/exact_fraction.hpp"

namespace batch {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_fraction_bar(char c) { return c == '/' || c == ':'; }
using console::is_item_blank;

struct whole_number {
    std::uint64_t value = 0;
    std::size_t end = 0;     // just after its last digit
    bool too_long = false;  // more than fraction_digits digits after leading zeros
};

// The digits from `at` on; none at all gives nothing.
std::optional<whole_number> read_digits(std::string_view line, std::size_t at) {
    whole_number n;
    std::size_t significant = 0;
    std::size_t i = at;
    for (; i < line.size() && is_digit(line[i]); ++i) {
        if (significant == 0 && line[i] == '0') continue;
        if (++significant > fraction_digits) n.too_long = true;
        else n.value = n.value * 10 + static_cast<std::uint64_t>(line[i] - '0');  // below 10^19 < 2^64
    }
    if (i == at) return std::nullopt;
    n.end = i;
    return n;
}

// Where the text after the number resumes, as read_entry tells it.
void mark_the_rest(worked_entry& w, std::string_view line) {
    std::size_t rest = w.number_end;
    while (rest < w.text.size() && is_item_blank(w.text[rest])) ++rest;
    w.stopped_early = rest < w.text.size();
    w.cut_at_line_end = w.stopped_early && w.number_end == line.size();
}

}  // namespace

worked_entry work_fraction_entry(std::string_view text) {
    const std::string_view line = text.substr(0, console::input_line::capacity);
    std::size_t at = 0;
    while (at < line.size() && is_item_blank(line[at])) ++at;
    std::size_t digits_at = at;
    const bool minus = digits_at < line.size() && line[digits_at] == '-';
    if (digits_at < line.size() && (line[digits_at] == '+' || minus)) ++digits_at;

    const std::optional<whole_number> p = read_digits(line, digits_at);
    // Blanks may stand on either side of the bar: 3 / 2.
    std::size_t bar = p ? p->end : 0;
    while (p && bar < line.size() && is_item_blank(line[bar])) ++bar;
    if (!p || bar == line.size() || !is_fraction_bar(line[bar])) {
        // Not a fraction: as the screen reads it, unless what it reads is
        // followed by a fraction bar (1.5/2, &H10/3), which would silently
        // drop the divisor.
        worked_entry w = work_entry(text);
        std::size_t after = w.number_end;
        while (after < line.size() && is_item_blank(line[after])) ++after;
        if (w.rejected != rejection::too_large && w.number_end > w.number_start && after < line.size() &&
            is_fraction_bar(line[after]))
            w.fraction_problem = fraction_fault::not_whole;
        return w;
    }
    std::size_t divisor_at = bar + 1;
    while (divisor_at < line.size() && is_item_blank(line[divisor_at])) ++divisor_at;
    const std::optional<whole_number> q = read_digits(line, divisor_at);

    worked_entry w;
    w.text = text;
    w.number_start = at;
    w.number_end = q ? q->end : bar + 1;
    if (!q) w.fraction_problem = fraction_fault::not_whole;
    else if (p->too_long || q->too_long) w.fraction_problem = fraction_fault::too_many_digits;
    else if (q->value == 0) w.fraction_problem = fraction_fault::zero_divisor;
    if (w.fraction_problem == fraction_fault::none) {
        const double magnitude = numbers::nearest_quotient(p->value, q->value);
        // The entry rules of any other entry on the quotient.
        worked_entry judged = work_value(minus ? -magnitude : magnitude);
        w.rejected = judged.rejected;
        w.calc_harm = judged.calc_harm;
        w.shift = judged.shift;
    }
    mark_the_rest(w, line);
    return w;
}

}  // namespace batch
