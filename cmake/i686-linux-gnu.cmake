# Cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu), run under qemu-i386. Its doubles are worked in SSE2
# registers: the x87 unit's default would carry every step in 80 bits and move
# results at the detune's step edges (the configure refuses that build).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(partialshift_cross_triplet i686-linux-gnu)
set(partialshift_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86-32-doubles.cmake)
