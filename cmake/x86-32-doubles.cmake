# For a toolchain file of a 32-bit x86 target: doubles in SSE2 registers,
# rounded to double at every step as on every other target, rather than in the
# x87 unit's 80 bits. Such a build needs a processor with SSE2 (from 2001 on).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
