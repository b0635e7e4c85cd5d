# The software unit: the x87 layer built from the operations in this folder, with GNU MPFR
# (and GMP under it) for the transcendental ones. Both are linked statically: loading two
# shared libraries at start would cost more than the whole dialogue computes.
find_path(CALC_MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(CALC_MPFR_LIBRARY NAMES libmpfr.a REQUIRED)
find_library(CALC_GMP_LIBRARY NAMES libgmp.a REQUIRED)

calc_layer(x87 SOURCES ${CALC_SOFT_UNIT_SOURCES})
target_compile_definitions(calc_x87 PUBLIC CALC_SOFTWARE_UNIT=1)
target_include_directories(calc_x87 SYSTEM PRIVATE ${CALC_MPFR_INCLUDE_DIR})
target_link_libraries(calc_x87 PUBLIC ${CALC_MPFR_LIBRARY} ${CALC_GMP_LIBRARY})
