# The software unit: the x87 layer built from the operations in this folder, in its own
# integer arithmetic. It needs nothing but the compiler: its constants and tables are
# literals, made and checked by the tests' table makers.
calc_layer(x87 SOURCES ${CALC_SOFT_UNIT_SOURCES})
target_compile_definitions(calc_x87 PUBLIC CALC_SOFTWARE_UNIT=1)
