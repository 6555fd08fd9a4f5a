# What both mingw-w64 toolchains share; each sets GT_MINGW_ARCH and includes it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${GT_MINGW_ARCH})

set(_gt_triple ${GT_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${_gt_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_gt_triple}-g++)
set(CMAKE_RC_COMPILER ${_gt_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_gt_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the C and C++ runtimes and winpthreads are linked
# in, so nothing but system DLLs is needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# GCC 12 reports impossible overlaps in std::string's inlined copies at -O3
# (-Wrestrict false positives, GCC bug 105329); they are not in our code.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
