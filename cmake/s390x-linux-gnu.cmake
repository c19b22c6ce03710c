# Cross build for 64-bit IBM Z Linux with Debian's cross compiler
# (g++-s390x-linux-gnu), run under qemu-s390x: the big-endian target.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(partialshift_cross_triplet s390x-linux-gnu)
set(partialshift_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
