# Cross build for aarch64 Linux with Debian's cross compiler; the tests run under qemu-user.
# MPFR, GMP and GoogleTest are the target's own packages (:arm64, see .ci/deps-cross), found
# through the multiarch library directory.
#
# The emulated programs load the arm64 C library of the multiarch tree (-L /, libc6:arm64)
# rather than the cross compiler's copy under /usr/aarch64-linux-gnu: under qemu 7.2 a
# child forked by a program on that copy spins for ever, which every death test and the
# end-to-end harness would meet.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# A full path: the end-to-end harness starts it with execve, which searches no PATH.
find_program(CALC_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_QEMU_AARCH64} -L /)
