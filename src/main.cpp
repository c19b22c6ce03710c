// partialshift: reads the command line, then either works the ratios as plain
// text or sets up the platform (terminal or console) and the console run time
// and runs the calculator.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>

#include "batch/command_line.hpp"
#include "batch/run_batch.hpp"
#include "calculator/run_calculator.hpp"
#include "console/console.hpp"
#include "console/program_name.hpp"
#include "console/standard_platform.hpp"

namespace {

int run_interactive() {
    console::opened_platform opened = console::open_standard_platform();
    if (!opened.platform) {
        std::fputs(console::program_message(opened.reason).c_str(), stderr);
        return batch::usage_error_status;
    }
    console::console con(*opened.platform);
    calculator::run_calculator(con);
}

int run_program(int argc, char** argv) {
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    const batch::command_line line = batch::read_command_line(arguments);
    batch::batch_streams streams;
    streams.write_error = console::standard_output_error;
    switch (line.action) {
        case batch::program_action::help: return batch::write_standard_output(batch::help_text(), streams);
        case batch::program_action::version: return batch::write_standard_output(batch::version_text(), streams);
        case batch::program_action::usage_error:
            std::fputs(console::program_message(line.error).c_str(), stderr);
            return batch::usage_error_status;
        case batch::program_action::run: break;
    }
    if (!line.ratios.empty()) return batch::run_entries(line.ratios, line.output, streams);
    const bool input_is_terminal = console::standard_input_is_interactive();
    if (line.plain_text(input_is_terminal)) {
        // Typed lines keep the terminal's or console's own end of input.
        if (!input_is_terminal) console::read_standard_input_as_bytes();
        return batch::run_lines(console::read_standard_input, line.output, streams);
    }
    return run_interactive();
}

// Said without building a text, as there may be no memory for one.
void report_out_of_memory() {
    std::fwrite(console::program_name.data(), 1, console::program_name.size(), stderr);
    std::fputs(": out of memory\n", stderr);
}

// Memory put by at the start, for the one thing left to do when an
// allocation fails: throwing, so that the program unwinds (the screen's
// platform giving the terminal back on its way) and ends with its report.
// Without it even the exception may find no memory, and the run time would
// abort the program with a message of its own.
constexpr std::size_t reserve_size = 32 * 1024;

void*& reserve() {
    static void* block = nullptr;
    return block;
}

void when_memory_runs_out() {
    if (reserve() == nullptr) {  // a second time: no unwinding, only the report
        report_out_of_memory();
        std::_Exit(batch::out_of_memory_status);
    }
    std::free(reserve());
    reserve() = nullptr;
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    reserve() = std::malloc(reserve_size);
    if (reserve() == nullptr) {
        report_out_of_memory();
        return batch::out_of_memory_status;
    }
    std::set_new_handler(when_memory_runs_out);
    try {
        return run_program(argc, argv);
    } catch (const std::bad_alloc&) {
        report_out_of_memory();
        return batch::out_of_memory_status;
    }
}
