// Prints the calculator's results as one line per case, so that builds for
// different CPUs, compilers and libraries can be compared byte for byte:
//
//   results_table > table.txt
//
// The cases are every two-decimal entry from 0.25 to 31.99, read from its text
// the way the prompt reads it, and the ratios next to every place where the
// transposition or the detune changes by one step, found in integers. Only the
// program's own arithmetic makes the text: doubles are shown by their bits,
// numbers through the field formats of the panel.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "calculator/transposition.hpp"
#include "numbers/double_bits.hpp"
#include "numbers/field_format.hpp"
#include "numbers/number_scan.hpp"
#include "support/two_decimal_entries.hpp"
#include "tools/step_edges.hpp"

namespace {

using calculator::transposition_result;

std::string bits_of(double value) {
    const auto bits = numbers::bit_cast<std::uint64_t>(value);
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) text += "0123456789abcdef"[(bits >> shift) & 0xF];
    return text;
}

std::string field(std::string_view format, double value) {
    return "[" + numbers::format_field(format, value).value_or("?") + "]";
}

void print_case(std::ostream& out, const std::string& entry, double calc_harm) {
    const transposition_result r = calculator::compute_transposition(calc_harm);
    out << entry << ' ' << bits_of(calc_harm) << " ratio " << bits_of(r.ratio) << " transpose "
        << r.transpose << " cents_rest " << bits_of(r.cents_rest) << " detune " << r.detune << ' '
        << field("###.##", calc_harm) << field("##", r.base_harm) << field("+##", r.transpose)
        << field("+##", r.detune) << '\n';
}

// Every entry with at most two decimals, as typed: "0.25" to "31.99".
void print_entries(std::ostream& out) {
    for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) {
        const std::string& text = entry.text;
        numbers::pending_float_error faults;
        const double calc_harm = numbers::scan_number(text, faults).value.to_double(faults);
        print_case(out, text, calc_harm);
    }
}

// Around every step from ratio 0.25 (step -3024) up to the last below 2 (step
// 1511): the least double at or above the exact edge, 2^(step/1512), and the
// doubles on either side of it. The program's rounded steps put an edge up to
// two doubles from the exact one; four on each side hold it and its
// neighbours. The edges come from integer arithmetic, not from the results
// being compared, so every build lists the same ratios.
void print_step_edges(std::ostream& out) {
    constexpr int first = -3024;
    constexpr int near = 4;
    const std::vector<std::uint64_t> edges = tools::step_edge_bits(first, 1511);
    const std::uint64_t lowest = numbers::bit_cast<std::uint64_t>(0.25);  // the least entry
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::string label = "step" + std::to_string(first + static_cast<int>(i));
        for (std::uint64_t bits = edges[i] - near; bits <= edges[i] + near; ++bits)
            if (bits >= lowest) print_case(out, label, numbers::bit_cast<double>(bits));
    }
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    print_entries(std::cout);
    print_step_edges(std::cout);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
