#include "calculator/entry_rules.hpp"

#include "calculator/screen_texts.hpp"

namespace calculator {

namespace {

// The comparisons, each followed by tested(test).
template <class Tested>
rejection judged(double value, bool too_large, const Tested& tested) {
    if (too_large) return rejection::too_large;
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

}  // namespace

rejection judge_entry(double value, bool too_large) {
    return judged(value, too_large, [](entry_test) {});
}

rejection judge_entry(double value, bool too_large, const entry_test_observer& after_test) {
    if (!after_test) return judge_entry(value, too_large);
    return judged(value, too_large, after_test);
}

}  // namespace calculator
