# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. Their
# win32 thread model keeps the exe small: the posix model's runtime brings
# winpthread (some 24 KB) into every exe through its exception globals. That
# model has no std::thread, std::mutex or std::future; the program needs
# none, and tests and benches take tests/support/thread.h. Test programs run
# under Wine through cmake/wine-run, so CTest and gtest_discover_tests work
# as in a native build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRELLISK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRELLISK_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TRELLISK_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${TRELLISK_MINGW_PREFIX}-windres)

# Look for libraries and headers only in the target's root, for programs only
# on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TRELLISK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the C and C++ runtimes statically, so an exe runs on its own without
# MinGW's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# A Release build is what people download, so it is built for size: the
# program spends its time in the system's controls, not in our code. Each
# function and object gets a section of its own, so the linker drops those
# nothing calls. The runtime's default terminate handler names an uncaught
# exception on standard error, which a window program does not have; it
# would link in a demangler and printf's number formatting, so terminate
# goes straight to abort(), which that handler ends with anyway.
# (A cache entry, since the compiler's defaults would add -O3 after an _INIT.)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG -ffunction-sections -fdata-sections"
    CACHE STRING "Flags used by the CXX compiler during RELEASE builds.")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT
    "-Wl,--gc-sections -Wl,--defsym,_ZN9__gnu_cxx27__verbose_terminate_handlerEv=abort -flto-partition=one")
# Optimised as one whole at the link, the program loses what no caller
# reaches across files and a sixth of its size. The compiler fails inside
# when it splits the work into partitions for this target, hence one.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)

# Each build folder has its own Wine prefix, made by the first test run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
