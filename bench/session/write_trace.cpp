/*
 * Picks the terminal writes out of a trace, line by line, in the order the calls began. A call
 * that the trace splits in two is entered at its first line and completed by pid at its second.
 */
#include "session/write_trace.hpp"

#include <fstream>
#include <map>
#include <sstream>

namespace bench {
namespace {

bool on_terminal(const std::string& call) {
    const auto open = call.find('(');
    const auto comma = call.find(',', open);
    // Only the first argument is searched, so a path in the written data cannot match. is_write
    // must pass first, since this relies on an opening parenthesis.
    const std::string fd = call.substr(open + 1, comma - open - 1);
    return fd.find("/dev/pts/") != std::string::npos || fd.find("/dev/tty") != std::string::npos;
}

bool is_write(const std::string& call) {
    return call.rfind("write(", 0) == 0 || call.rfind("writev(", 0) == 0;
}

// The number after the last ") = ", or nullopt-like false when the call is unfinished.
bool result_of(const std::string& text, long long& result) {
    const auto at = text.rfind(") = ");
    if (at == std::string::npos) return false;
    // stoll stops after the number, so "-1 EAGAIN" gives -1.
    result = std::stoll(text.substr(at + 4));
    return true;
}

}  // namespace

std::vector<traced_write> terminal_writes(const std::string& trace_file) {
    std::vector<traced_write> writes;
    std::map<long, std::size_t> unfinished;  // pid -> index of its open call
    std::ifstream in(trace_file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long pid = 0;
        double time = 0;
        if (!(fields >> pid >> time)) continue;
        std::string call;
        std::getline(fields >> std::ws, call);
        if (call.rfind("<... write", 0) == 0) {
            const auto open = unfinished.find(pid);
            long long result = 0;
            if (open != unfinished.end() && result_of(call, result)) writes[open->second].bytes = result;
            if (open != unfinished.end()) unfinished.erase(open);
            continue;
        }
        if (!is_write(call) || !on_terminal(call)) continue;
        traced_write w;
        w.time = time;
        // The entry goes in now with its start time and 0 bytes. An index is kept because it stays
        // valid when the vector grows.
        if (!result_of(call, w.bytes)) unfinished[pid] = writes.size();
        writes.push_back(w);
    }
    return writes;
}

}  // namespace bench
