// What an accepted entry costs the interactive program: the calculator's loop
// and the console on the in-memory platform (no terminal, no rendering), for a
// paste of entries that each give a result panel and the table of 63
// harmonics, and the quit. Reported as CPU time a paste (1000 entries, and
// 100 000 as a long paste would bring).
#include <benchmark/benchmark.h>

#include "calculator/run_calculator.hpp"
#include "support/fake_platform.hpp"

namespace {

void accepted_entries(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        test_support::fake_platform io;
        io.report_waiting_keys(true);  // a paste: shown once, at the end
        for (int i = 0; i < entries; ++i) {
            io.type(i % 2 == 0 ? "2.7" : "31.99");
            io.press(test_support::keys::enter);
        }
        io.press(test_support::keys::enter);  // the quit
        console::console con(io);
        state.ResumeTiming();
        try {
            calculator::run_calculator(con);
        } catch (const test_support::program_ended&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

}  // namespace

BENCHMARK(accepted_entries)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
