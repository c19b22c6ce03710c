// Prints the calculator's results as one line per case, so that builds for
// different CPUs, compilers and libraries can be compared byte for byte:
//
//   results_table > table.txt
//
// The cases are every two-decimal entry from 0.25 to 31.99, read from its text
// the way the prompt reads it, and the ratios next to every place where the
// transposition or the detune changes by one step. Only the program's own
// arithmetic makes the text: doubles are shown by their bits, numbers through
// the field formats of the panel.
#include <bit>
#include <cstdint>
#include <iostream>
#include <string>

#include "calculator/transposition.hpp"
#include "numbers/field_format.hpp"
#include "numbers/number_scan.hpp"

namespace {

using calculator::transposition_result;

std::string bits_of(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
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
    for (int hundredths = 25; hundredths <= 3199; ++hundredths) {
        std::string text = std::to_string(hundredths / 100) + '.';
        text += static_cast<char>('0' + hundredths / 10 % 10);
        text += static_cast<char>('0' + hundredths % 10);
        numbers::pending_float_error faults;
        const double calc_harm = numbers::scan_number(text, faults).value.to_double(faults);
        print_case(out, text, calc_harm);
    }
}

// The step the result stands on, counted in detune steps from ratio 1: one
// semitone is 126 steps (a carried detune counts down from the semitone above).
int step_index(double ratio) {
    const transposition_result r = calculator::compute_transposition(ratio);
    return 126 * r.transpose + r.detune;
}

// Positive doubles are ordered as their bit patterns.
double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// For every step from ratio 0.25 (step -3024) up to the last below 2 (step
// 1511): the first ratio that reaches it, found by bisection over the doubles,
// and the two doubles on either side of it.
void print_step_edges(std::ostream& out) {
    constexpr int near = 2;
    const std::uint64_t lowest = std::bit_cast<std::uint64_t>(0.25);
    const std::uint64_t limit = std::bit_cast<std::uint64_t>(2.0);
    for (int step = -3024; step <= 1511; ++step) {
        std::uint64_t below = lowest;  // the first ratio at the step lies in [below, above]
        std::uint64_t above = limit - 1;
        while (below < above) {
            const std::uint64_t middle = below + (above - below) / 2;
            if (step_index(from_bits(middle)) >= step)
                above = middle;
            else
                below = middle + 1;
        }
        for (std::uint64_t bits = below - near; bits <= below + near; ++bits) {
            if (bits < lowest || bits >= limit) continue;
            print_case(out, "step" + std::to_string(step), from_bits(bits));
        }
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
