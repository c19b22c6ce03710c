#include "batch/run_program.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {

// Files rather than pipes: no deadlock whatever the sizes.
struct temporary_file {
    temporary_file() {
        char name[] = "/tmp/partialshift-run-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~temporary_file() { std::remove(path.c_str()); }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    [[nodiscard]] std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

}  // namespace

program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const std::string& output_path) {
    temporary_file in, out, err;
    std::ofstream(in.path, std::ios::binary) << input;
    const std::string& out_path = output_path.empty() ? out.path : output_path;

    const pid_t child = fork();
    if (child == 0) {
        const int fd_in = open(in.path.c_str(), O_RDONLY);
        const int fd_out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
        const int fd_err = open(err.path.c_str(), O_WRONLY | O_TRUNC);
        if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(127);
        dup2(fd_in, 0);
        dup2(fd_out, 1);
        dup2(fd_err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    program_run run;
    run.out = output_path.empty() ? out.contents() : "";
    run.err = err.contents();
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

}  // namespace test_support
