#include "calculator/entry_rules.hpp"

#include "calculator/screen_texts.hpp"

namespace calculator {

entry_kind judge_entry(double value, bool too_large, const entry_test_observer& after_test) {
    if (too_large) return entry_kind::too_large;
    const auto tested = [&after_test](entry_test test) {
        if (after_test) after_test(test);
    };
    const bool no_value = value == 0;
    tested(entry_test::no_value);
    if (no_value) return entry_kind::no_value;
    const bool out_of_range = value < lowest_entry || value >= entry_limit;
    tested(entry_test::range);
    if (out_of_range) return entry_kind::out_of_range;
    return entry_kind::accepted;
}

}  // namespace calculator
