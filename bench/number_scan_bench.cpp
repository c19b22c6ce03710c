// The line input's number reader (scan_number, then the rounding to a double)
// against the C library's strtod on the same lines. Both report items per
// second, so the ratio can be read off directly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/number_scan.hpp"

namespace {

const std::vector<std::string>& lines() {
    static const std::vector<std::string> all = {
        "2.7", "31.99", "0.25", "1.35", "4.5", "16", "0.00012262364528365032", "69993141.42012793579",
        "2.5E-1", "1e1", "123456789012345678", "3.14159265358979323846", "1E300", "6.02214076E23",
        "1E-300", "0.000001", "9999.9999", "1E5000",
    };
    return all;
}

void scan_number_to_double(benchmark::State& state) {
    console::pending_float_error faults;
    for (auto _ : state) {
        for (const std::string& line : lines()) {
            const console::scanned_number number = console::scan_number(line, faults);
            benchmark::DoNotOptimize(number.value.to_double(faults));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines().size()));
}
BENCHMARK(scan_number_to_double);

void strtod_reference(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& line : lines()) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtod(line.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines().size()));
}
BENCHMARK(strtod_reference);

}  // namespace
