// The field engine's "###.##" against the C library's "%6.2f" and the standard
// library's to_chars on the values the calculator shows: every harmonic of a
// spread of ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "numbers/field_format.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/field_text.hpp"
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

// Times `format` on one value after another, round the values again and again.
template <typename Format>
void over_harmonic_values(benchmark::State& state, Format format) {
    const std::vector<double> values = harmonic_values();
    std::size_t i = 0;
    for (auto _ : state) {
        format(values[i]);
        i = i + 1 < values.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr numbers::field_description value_field{6, 3, 2, true, false};  // "###.##"

// The format read for every value, as the screen's calls give it.
void field_engine(benchmark::State& state) {
    over_harmonic_values(state, [](double v) {
        auto text = numbers::format_field("###.##", v);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(field_engine);

// The field read once, as the plain-text mode's table uses it: the text with
// its blanks, a string of its own each time.
void field_engine_read_once(benchmark::State& state) {
    over_harmonic_values(state, [](double v) {
        auto text = numbers::format_value(value_field, v);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(field_engine_read_once);

// The text without blanks appended to one output string, as the plain-text
// mode writes its other fields.
void field_engine_appended(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    over_harmonic_values(state, [&](double v) {
        out.clear();
        numbers::append_field_text(out, value_field, v, numbers::field_fill::none);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(field_engine_appended);

// The digit conversion alone, the share of the field engine's time that the
// extended arithmetic takes.
void digits_only(benchmark::State& state) {
    over_harmonic_values(state, [](double v) {
        auto digits = numbers::number_to_digits(v);
        benchmark::DoNotOptimize(digits);
    });
}
BENCHMARK(digits_only);

// The same fields without the shortcut: every value through the 18 digits.
void field_engine_general(benchmark::State& state) {
    over_harmonic_values(state, [](double v) {
        auto text = numbers::lay_out_field(value_field, numbers::number_to_digits(v));
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(field_engine_general);

// The standard library's exact fixed notation with 2 decimals, into a buffer.
std::size_t to_chars_fixed_2(double v, std::array<char, 32>& buffer) {
    const std::to_chars_result r =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 2);
    return static_cast<std::size_t>(r.ptr - buffer.data());
}

// to_chars alone, without padding.
void std_to_chars(benchmark::State& state) {
    std::array<char, 32> buffer{};
    over_harmonic_values(state, [&](double v) {
        const std::size_t length = to_chars_fixed_2(v, buffer);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    });
}
BENCHMARK(std_to_chars);

// The same text appended to one output string, as field_engine_appended does.
void std_to_chars_appended(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    std::array<char, 32> buffer{};
    over_harmonic_values(state, [&](double v) {
        out.clear();
        out.append(buffer.data(), to_chars_fixed_2(v, buffer));
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(std_to_chars_appended);

// to_chars right-aligned in the field's 6 columns, a string of its own each
// time: the text format_value gives for these values. (Registered last of the
// to_chars peers, so that scripts/bench compares the field engine with it.)
void std_to_chars_padded(benchmark::State& state) {
    std::array<char, 32> buffer{};
    over_harmonic_values(state, [&](double v) {
        const std::size_t length = to_chars_fixed_2(v, buffer);
        std::string text(length < 6 ? 6 - length : 0, ' ');
        text.append(buffer.data(), length);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(std_to_chars_padded);

void c_library_printf(benchmark::State& state) {
    std::array<char, 32> buffer{};
    over_harmonic_values(state, [&](double v) {
        const int n = std::snprintf(buffer.data(), buffer.size(), "%6.2f", v);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    });
}
BENCHMARK(c_library_printf);

}  // namespace
