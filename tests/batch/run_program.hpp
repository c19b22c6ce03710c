#pragma once
// Runs a program with arguments and a given standard input (not a terminal),
// and collects its standard output, standard error and exit status.
#include <string>
#include <vector>

namespace test_support {

struct program_run {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 when a signal ended it
};

// `output_path` replaces standard output (for example /dev/full) when not empty.
program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const std::string& output_path = "");

}  // namespace test_support
