#pragma once
// What the calculator makes of a number read from an entry, for the screen,
// the plain-text mode and the C interface alike.
#include <cstdint>
#include <functional>

namespace calculator {

// Why an entry gives no result; none when it gives one.
enum class rejection : std::uint8_t {
    none,          // lowest_entry <= value < entry_limit: worked out
    no_value,      // reads as zero, minus zero too: the screen quits
    out_of_range,  // below lowest_entry, entry_limit and above, or not a number: the screen prompts again
    too_large,     // the reading overflowed a double: the screen's error 6
};

// The two comparisons, in the order they are made.
enum class entry_test : std::uint8_t { no_value, range };
using entry_test_observer = std::function<void(entry_test)>;

// Judges `value`, read with an overflow when `too_large`. `after_test`, when
// given, runs after each comparison it makes (so the screen can check for a
// floating-point fault between them); a too-large reading makes none, and
// no value makes no range test.
rejection judge_entry(double value, bool too_large);
rejection judge_entry(double value, bool too_large, const entry_test_observer& after_test);

}  // namespace calculator
