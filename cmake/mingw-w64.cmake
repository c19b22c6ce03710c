# What the cross builds for Windows with Debian's mingw-w64 g++ share: the
# toolchain file for a target sets partialshift_mingw_triplet (as
# x86_64-w64-mingw32) and CMAKE_SYSTEM_PROCESSOR and includes this. The program
# and its tests link the GCC run time statically, so the .exe needs no DLL
# beyond the system's own. The posix thread model: GoogleTest needs std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${partialshift_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${partialshift_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${partialshift_mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${partialshift_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test executables run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
