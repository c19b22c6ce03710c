# Cross build for 32-bit Windows with Debian's mingw-w64 g++
# (g++-mingw-w64-i686-posix), its doubles in SSE2 registers as every 32-bit x86
# build's.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(partialshift_mingw_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86-32-doubles.cmake)
