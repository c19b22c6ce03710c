#include "calculator/entry_rules.hpp"

#include "calculator/screen_texts.hpp"

namespace calculator {

rejection judge_entry(double value, bool too_large, const entry_test_observer& after_test) {
    if (too_large) return rejection::too_large;
    const auto tested = [&after_test](entry_test test) {
        if (after_test) after_test(test);
    };
    const bool no_value = value == 0;
    tested(entry_test::no_value);
    if (no_value) return rejection::no_value;
    // Written so that a NaN, which no text reads as but a caller of the C
    // interface can pass, is outside the range too.
    const bool in_range = value >= lowest_entry && value < entry_limit;
    tested(entry_test::range);
    if (!in_range) return rejection::out_of_range;
    return rejection::none;
}

}  // namespace calculator
