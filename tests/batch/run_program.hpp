#pragma once
// Runs a program with arguments and a given standard input (not a terminal),
// and collects its standard output, standard error and exit status; or runs
// it as a coprocess, on pipes, fed and read a little at a time.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct program_run {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 when a signal ended it
};

// `output_path` replaces standard output (for example /dev/full) when not empty.
// `address_space` limits the program's memory (RLIMIT_AS, bytes) when not 0.
program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const std::string& output_path = "",
                        std::size_t address_space = 0);

// The program on three pipes: what is written reaches it at once, and what
// it writes can be awaited line by line.
class coprocess {
public:
    coprocess(const std::string& program, const std::vector<std::string>& arguments);
    ~coprocess();
    coprocess(const coprocess&) = delete;
    coprocess& operator=(const coprocess&) = delete;

    void write(std::string_view bytes);
    // The next line of standard output or standard error (with its line
    // end), or nothing when none comes within `patience`.
    std::optional<std::string> out_line(std::chrono::milliseconds patience);
    std::optional<std::string> err_line(std::chrono::milliseconds patience);
    void close_input();

    struct ending {
        std::string out, err;  // what was not yet taken as lines
        int status = -1;
        long peak_kilobytes = 0;  // the largest resident set it had
    };
    // Closes its input, takes the rest of its output and waits for its end.
    ending finish();

private:
    std::optional<std::string> line_from(int fd, std::string& pending, std::chrono::milliseconds patience);

    pid_t child_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string out_pending_, err_pending_;
};

}  // namespace test_support
