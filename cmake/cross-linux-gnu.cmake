# Cross build for another Linux processor with Debian's cross compiler; the tests run under
# qemu-user. One file for every target, chosen by the cache variable CALC_CROSS_TARGET:
#   aarch64  s390x (big-endian)  riscv64  ppc64el
# The build needs only the cross compiler and the C library it brings under /usr/<triple>;
# GoogleTest is compiled from its sources for the target (cmake/googletest.cmake).
# `bash .ci/deps-cross <target>` installs all of it.
set(CALC_CROSS_TARGET "" CACHE STRING "The processor of a cross build: aarch64, s390x, riscv64 or ppc64el")
# The checks that compile test programs read this file again, in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC_CROSS_TARGET)

if(CALC_CROSS_TARGET STREQUAL "aarch64")
  set(calc_triple aarch64-linux-gnu)
  set(calc_qemu qemu-aarch64)
  set(calc_loader ld-linux-aarch64.so.1)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
elseif(CALC_CROSS_TARGET STREQUAL "s390x")
  set(calc_triple s390x-linux-gnu)
  set(calc_qemu qemu-s390x)
  set(calc_loader ld64.so.1)
  set(CMAKE_SYSTEM_PROCESSOR s390x)
elseif(CALC_CROSS_TARGET STREQUAL "riscv64")
  set(calc_triple riscv64-linux-gnu)
  set(calc_qemu qemu-riscv64)
  set(calc_loader ld-linux-riscv64-lp64d.so.1)
  set(CMAKE_SYSTEM_PROCESSOR riscv64)
elseif(CALC_CROSS_TARGET STREQUAL "ppc64el")
  set(calc_triple powerpc64le-linux-gnu)
  set(calc_qemu qemu-ppc64le)
  set(calc_loader ld64.so.2)
  set(CMAKE_SYSTEM_PROCESSOR ppc64le)
else()
  message(FATAL_ERROR "CALC_CROSS_TARGET is aarch64, s390x, riscv64 or ppc64el, not "
                      "\"${CALC_CROSS_TARGET}\" (the cross presets set it)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${calc_triple}-gcc)
set(CMAKE_CXX_COMPILER ${calc_triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${calc_triple})

# A full path: the end-to-end harness starts it with execve, which searches no PATH. The
# emulated programs run through the target's dynamic loader from the cross compiler's tree,
# named on the command line with that tree's library directory. qemu-user's own way, a
# prefix for every absolute path (-L), is not used: under qemu 7.2 on aarch64 a child forked
# by a program run that way spins for ever, which every death test and the end-to-end
# harness would meet.
find_program(CALC_QEMU_${CALC_CROSS_TARGET} ${calc_qemu} REQUIRED)
set(calc_libraries /usr/${calc_triple}/lib)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_QEMU_${CALC_CROSS_TARGET}}
    ${calc_libraries}/${calc_loader} --library-path ${calc_libraries})
# The same command for scripts outside CMake (.ci/run's dialogues), one word a line.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\n" calc_emulator_lines)
file(WRITE ${CMAKE_BINARY_DIR}/emulator.txt "${calc_emulator_lines}\n")
