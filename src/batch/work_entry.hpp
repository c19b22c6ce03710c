#pragma once
// One entry of the plain-text mode, read and worked exactly as the screen reads
// and works it: the line input's number reader, the rounding to a double, the
// range test and the transposition arithmetic.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calculator/entry_rules.hpp"
#include "calculator/transposition.hpp"

namespace batch {

// Why an entry gives no result, by the calculator's own rules.
using calculator::rejection;

// Why a fraction gives no number (fractions are read only when asked for).
enum class fraction_fault : std::uint8_t {
    none,
    zero_divisor,     // P/0
    too_many_digits,  // P or Q beyond what a fraction holds
    not_whole,        // a "/" or ":" after a number that is not whole, or no Q
};

struct worked_entry {
    std::string_view text;           // the entry as typed
    std::size_t number_start = 0;    // where the number begins, after leading blanks
    std::size_t number_end = 0;      // just after the last character read as the number
    bool stopped_early = false;      // something other than blanks follows the number
    bool cut_at_line_end = false;    // reading reached the 255 characters an entry holds
    bool text_cut = false;           // the entry went on beyond `text`, which holds its start
    fraction_fault fraction_problem = fraction_fault::none;
    rejection rejected = rejection::none;
    std::uint8_t error_number = 0;   // the screen's error for too_large
    double calc_harm = 0;
    calculator::transposition_result shift;

    // A result to show: the calculator's rules accept it, and it is no
    // fraction that gives no number.
    [[nodiscard]] bool worked() const {
        return rejected == rejection::none && fraction_problem == fraction_fault::none;
    }

    [[nodiscard]] std::string_view number_text() const {
        return text.substr(number_start, number_end - number_start);
    }
};

// Reads the number at the start of `text` (only its first 255 characters, as
// the screen's line holds no more) and works it.
worked_entry work_entry(std::string_view text);

// Only the reading: the number and where it stops, too_large the one rejection.
worked_entry read_entry(std::string_view text);

// Read and judged by the entry rules, the arithmetic not yet done: for a
// caller that works out many entries' shifts at once.
worked_entry judged_entry(std::string_view text);

// The entry rules and the arithmetic on a number already read (text stays empty).
worked_entry work_value(double calc_harm);

}  // namespace batch
