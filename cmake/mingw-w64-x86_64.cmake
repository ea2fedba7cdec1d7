# Cross-building for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread and
# std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_korvex_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_korvex_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_korvex_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_korvex_mingw}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_korvex_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests of the Windows build run the programs under Wine.
find_program(KORVEX_WINE wine)
if(KORVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KORVEX_WINE}")
endif()

# pkg-config looks at the target's libraries only, never at the build
# machine's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${_korvex_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
