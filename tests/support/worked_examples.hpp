#pragma once
// Entries with the panel they must produce, shared by the calculator's tests on
// the in-memory platform, the end-to-end tests on a real terminal and the
// plain-text tests. The rows live in worked_examples.json, which the page tests
// read too; the build turns them into worked_examples.inc.
#include <string>
#include <string_view>

namespace test_support {

struct worked_example {
    std::string_view entry;
    std::string_view calc_harm;  // the "###.##" field
    std::string_view base_harm;  // "##"
    std::string_view transpose;  // "+##"
    std::string_view detune;     // "+##"
    int highlighted;             // the harmonic whose table cell is red
};

inline constexpr worked_example worked_examples[] = {
#include "worked_examples.inc"
};

// "31.99" -> "entry_31_99", for readable test names.
inline std::string entry_name(std::string_view entry) {
    std::string name = "entry_";
    for (const char c : entry) name += (c == '.' || c == '-') ? '_' : c;
    return name;
}

}  // namespace test_support
