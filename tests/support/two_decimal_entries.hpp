#pragma once
// Every entry with at most two decimals that the calculator accepts, as a
// player types it: "0.25" to "31.99", from the calculator's own range.
#include <string>
#include <vector>

namespace test_support {

struct two_decimal_entry {
    int hundredths;    // the entry times 100: 25 for "0.25"
    std::string text;  // always two decimals: "2.70", not "2.7"
    double value;      // hundredths / 100.0, correctly rounded
};

// In rising order, built once.
const std::vector<two_decimal_entry>& two_decimal_entries();

}  // namespace test_support
