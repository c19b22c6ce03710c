#pragma once
// The program's writes to its terminal, read from a system call trace taken
// with `strace -f -ttt -y -e trace=write,writev`: when each call was made and
// how many bytes it wrote.
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct traced_write {
    double time = 0;        // seconds since the epoch, as strace -ttt prints it
    long long bytes = 0;    // the call's result; negative for a failed call
};

// Only calls on a terminal (a descriptor that strace -y shows as /dev/pts/... or
// /dev/tty...) count; the program's other descriptors are left out.
std::vector<traced_write> terminal_writes(const std::string& trace_file);

}  // namespace bench
