#pragma once
// Entries with the panel they must produce, shared by the calculator's tests on
// the in-memory platform and the end-to-end tests on a real terminal.
#include <array>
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

inline constexpr std::array<worked_example, 9> worked_examples{{
    {"1.5", "  1.50", " 1", " +7", " +2", 1},
    {"3", "  3.00", " 2", " +7", " +2", 2},
    {"2.7", "  2.70", " 2", " +5", "+24", 2},
    {"0.25", "  0.25", " 1", "-24", " +0", 1},
    {"0.75", "  0.75", " 1", " -5", " +2", 1},
    {"5", "  5.00", " 4", " +4", "-18", 4},
    {"31.99", " 31.99", "16", "+12", " -1", 16},
    {"31.999", " 32.00", "16", "+12", " -1", 16},  // rounds to 32.00, though 32 is rejected
    {"16", " 16.00", "16", " +0", " +0", 16},
}};

// "31.99" -> "entry_31_99", for readable test names.
inline std::string entry_name(std::string_view entry) {
    std::string name = "entry_";
    for (const char c : entry) name += (c == '.' || c == '-') ? '_' : c;
    return name;
}

}  // namespace test_support
