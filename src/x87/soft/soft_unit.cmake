# The software unit: the x87 layer built from the operations in this folder, with GNU MPFR
# (and GMP under it) for the transcendental ones. Both are linked statically: loading two
# shared libraries at start would cost more than the whole dialogue computes.
find_path(CALC_MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(CALC_MPFR_LIBRARY NAMES libmpfr.a REQUIRED)
find_library(CALC_GMP_LIBRARY NAMES libgmp.a REQUIRED)

calc_layer(x87
  SOURCES soft/extended_add.cpp soft/extended_atan.cpp soft/extended_compare.cpp
          soft/extended_constants.cpp soft/extended_divide.cpp soft/extended_exp2.cpp
          soft/extended_load.cpp soft/extended_log2.cpp soft/extended_multiply.cpp
          soft/extended_round_integer.cpp soft/extended_scale.cpp soft/extended_sin.cpp
          soft/extended_sqrt.cpp soft/extended_store.cpp soft/soft_mpfr.cpp
          soft/soft_round.cpp soft/soft_state.cpp)
target_compile_definitions(calc_x87 PUBLIC CALC_SOFTWARE_UNIT=1)
target_include_directories(calc_x87 SYSTEM PRIVATE ${CALC_MPFR_INCLUDE_DIR})
target_link_libraries(calc_x87 PUBLIC ${CALC_MPFR_LIBRARY} ${CALC_GMP_LIBRARY})
