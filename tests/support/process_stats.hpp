#pragma once
// What /proc tells of a running process: the processor time it has used, how
// often it has waited, its peak memory. Each is -1 when the process is gone.
#include <sys/types.h>

namespace test_support {

// Ticks (sysconf(_SC_CLK_TCK) a second) of user and system time: utime + stime.
long cpu_ticks(pid_t pid);
// Voluntary context switches: each time it waited for something.
long voluntary_switches(pid_t pid);
// Peak resident memory (VmHWM), in KiB.
long peak_memory_kib(pid_t pid);

}  // namespace test_support
