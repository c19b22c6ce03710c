/*
 * Picks single figures out of the text files in /proc/<pid>: status is searched for a named line,
 * stat is one line whose fields are counted. A file that does not open yields no line, and so -1.
 */
#include "support/process_stats.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace test_support {
namespace {

std::string proc_file(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

// A "Name:   value kB" line of /proc/<pid>/status.
long status_value(pid_t pid, std::string_view name) {
    std::ifstream status(proc_file(pid, "status"));
    for (std::string line; std::getline(status, line);) {
        // The colon must follow at once, or a longer name with the same beginning would match.
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return -1;
}

}  // namespace

long cpu_ticks(pid_t pid) {
    std::ifstream stat(proc_file(pid, "stat"));
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may hold blanks: count fields after it.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the parenthesis and a blank makes the first word field 3, so utime is field 14 and
    // stime field 15.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

long voluntary_switches(pid_t pid) { return status_value(pid, "voluntary_ctxt_switches"); }

long peak_memory_kib(pid_t pid) { return status_value(pid, "VmHWM"); }

}  // namespace test_support
