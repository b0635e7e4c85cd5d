# Cross build for x86-64 Windows with Debian's mingw-w64 (the posix-threads flavour, which
# std::thread in the Win32 tests needs); the tests run under Wine. The program is the x87
# build: x86-64 Windows has the unit. `bash .ci/deps-windows` installs all of it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(calc_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${calc_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${calc_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${calc_triple}-windres)
set(CMAKE_STRIP /usr/bin/${calc_triple}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${calc_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every program of the build runs under Wine through one script (tests/windows/wine.sh),
# with a Wine prefix of the build's own, made once (CALC_WINE_PREFIX).
set(CALC_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The Wine prefix the tests run in")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC_WINE_PREFIX)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh
    ${CALC_WINE_PREFIX})
