// The field engine's "###.##" against the C library's "%6.2f" on the values the
// calculator shows: every harmonic of a spread of ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "numbers/field_format.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

std::vector<double> harmonic_values() {
    std::vector<double> values;
    const std::vector<test_support::two_decimal_entry>& entries = test_support::two_decimal_entries();
    for (std::size_t i = 0; i < entries.size(); i += 37) {
        const double entry = entries[i].value;
        const double base_harm = entry < 2 ? 1 : entry < 4 ? 2 : entry < 8 ? 4 : entry < 16 ? 8 : 16;
        for (int h = 1; h <= 63; ++h) values.push_back(h * (entry / base_harm));
    }
    return values;
}

void field_engine(benchmark::State& state) {
    const std::vector<double> values = harmonic_values();
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = numbers::format_field("###.##", values[i]);
        benchmark::DoNotOptimize(text);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(field_engine);

// The digit conversion alone, the share of the field engine's time that the
// extended arithmetic takes.
void digits_only(benchmark::State& state) {
    const std::vector<double> values = harmonic_values();
    std::size_t i = 0;
    for (auto _ : state) {
        auto digits = numbers::number_to_digits(values[i]);
        benchmark::DoNotOptimize(digits);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(digits_only);

// The same fields without the shortcut: every value through the 18 digits.
void field_engine_general(benchmark::State& state) {
    const std::vector<double> values = harmonic_values();
    constexpr numbers::field_description value_field{6, 3, 2, true, false};
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = numbers::lay_out_field(value_field, numbers::number_to_digits(values[i]));
        benchmark::DoNotOptimize(text);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(field_engine_general);

// The standard library's exact fixed notation with 2 decimals (no padding).
void std_to_chars(benchmark::State& state) {
    const std::vector<double> values = harmonic_values();
    std::array<char, 32> buffer{};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::to_chars_result r =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), values[i], std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(buffer);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(std_to_chars);

void c_library_printf(benchmark::State& state) {
    const std::vector<double> values = harmonic_values();
    std::array<char, 32> buffer{};
    std::size_t i = 0;
    for (auto _ : state) {
        const int n = std::snprintf(buffer.data(), buffer.size(), "%6.2f", values[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(c_library_printf);

}  // namespace
