// The correctly rounded base-2 logarithm against the C library's log2 (which
// rounds as it likes) on the same ratios: random doubles in the calculator's
// range, and the two-decimal entries a player types. Items per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numbers/exact_log2.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

const std::vector<double>& random_ratios() {
    static const std::vector<double> all = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> spread(0.25, 32.0);
        std::vector<double> v(4096);
        for (double& x : v) x = spread(random);
        return v;
    }();
    return all;
}

const std::vector<double>& entries() {
    static const std::vector<double> all = [] {
        std::vector<double> v;
        for (const test_support::two_decimal_entry& entry : test_support::two_decimal_entries()) v.push_back(entry.value);
        return v;
    }();
    return all;
}

template <typename Log2>
void log2_all(benchmark::State& state, const std::vector<double>& ratios, Log2 log2) {
    for (auto _ : state) {
        double sum = 0;
        for (const double x : ratios) sum += log2(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * ratios.size()));
}

double library_log2(double x) { return std::log2(x); }

void spread_exact_log2(benchmark::State& state) { log2_all(state, random_ratios(), numbers::exact_log2); }
void spread_libm_log2(benchmark::State& state) { log2_all(state, random_ratios(), library_log2); }
void entries_exact_log2(benchmark::State& state) { log2_all(state, entries(), numbers::exact_log2); }
void entries_libm_log2(benchmark::State& state) { log2_all(state, entries(), library_log2); }

}  // namespace

BENCHMARK(spread_exact_log2);
BENCHMARK(spread_libm_log2);
BENCHMARK(entries_exact_log2);
BENCHMARK(entries_libm_log2);
