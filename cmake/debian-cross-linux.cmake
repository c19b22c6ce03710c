# What every cross build for Linux with Debian's cross compilers shares: the
# toolchain file for a target sets partialshift_cross_triplet (the compiler's
# prefix, as aarch64-linux-gnu), CMAKE_SYSTEM_PROCESSOR and
# partialshift_qemu (the qemu-user program for the target) and includes this.
# The programs it builds, the tests among them, run on this machine under
# qemu-user with the cross C library as their root.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${partialshift_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${partialshift_cross_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${partialshift_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${partialshift_qemu} -L /usr/${partialshift_cross_triplet})
