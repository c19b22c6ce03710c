// The line input's number reader (scan_number, then the rounding to a double)
// against the C library's strtod, the standard library's from_chars and
// fast_float on the same lines: a spread of forms, and the two-decimal entries
// a player types. All report items per second.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include <fast_float/fast_float.h>

#include "numbers/number_scan.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

const std::vector<std::string>& lines() {
    static const std::vector<std::string> all = {
        "2.7", "31.99", "0.25", "1.35", "4.5", "16", "0.00012262364528365032", "69993141.42012793579",
        "2.5E-1", "1e1", "123456789012345678", "3.14159265358979323846", "1E300", "6.02214076E23",
        "1E-300", "0.000001", "9999.9999", "1E5000",
    };
    return all;
}

// The entries a player types: every two-decimal ratio the calculator takes.
const std::vector<std::string>& entries() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) v.push_back(entry.text);
        return v;
    }();
    return all;
}

// Reads every line of `texts` once an iteration.
template <typename Read>
void read_all(benchmark::State& state, const std::vector<std::string>& texts, Read read) {
    for (auto _ : state)
        for (const std::string& line : texts) read(line);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void ours(const std::string& line) {
    numbers::pending_float_error faults;
    const numbers::scanned_number number = numbers::scan_number(line, faults);
    benchmark::DoNotOptimize(number.value.to_double(faults));
}

void c_library(const std::string& line) {
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtod(line.c_str(), &end));
    benchmark::DoNotOptimize(end);
}

void standard_library(const std::string& line) {
    double value = 0;
    const std::from_chars_result r = std::from_chars(line.data(), line.data() + line.size(), value);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(r);
}

void fast_float_library(const std::string& line) {
    double value = 0;
    const fast_float::from_chars_result r = fast_float::from_chars(line.data(), line.data() + line.size(), value);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(r);
}

void scan_number_to_double(benchmark::State& state) { read_all(state, lines(), ours); }
void strtod_reference(benchmark::State& state) { read_all(state, lines(), c_library); }
void from_chars_reference(benchmark::State& state) { read_all(state, lines(), standard_library); }
void fast_float_reference(benchmark::State& state) { read_all(state, lines(), fast_float_library); }
void entries_scan_number_to_double(benchmark::State& state) { read_all(state, entries(), ours); }
void entries_strtod(benchmark::State& state) { read_all(state, entries(), c_library); }
void entries_from_chars(benchmark::State& state) { read_all(state, entries(), standard_library); }
void entries_fast_float(benchmark::State& state) { read_all(state, entries(), fast_float_library); }
BENCHMARK(scan_number_to_double);
BENCHMARK(strtod_reference);
BENCHMARK(from_chars_reference);
BENCHMARK(fast_float_reference);
BENCHMARK(entries_scan_number_to_double);
BENCHMARK(entries_strtod);
BENCHMARK(entries_from_chars);
BENCHMARK(entries_fast_float);

}  // namespace
