# The software unit: the x87 layer built from the operations in this folder, in its own
# integer arithmetic. It needs nothing but the compiler: its constants and tables are
# literals, made and checked by the tests' table makers.
calc_layer(x87 SOURCES ${CALC_SOFT_UNIT_SOURCES})
target_compile_definitions(calc_x87 PUBLIC CALC_SOFTWARE_UNIT=1)
# The short paths of the basic operations, the writer's digit step and the reader's digit
# fold run for nearly every operation of a dialogue: compiled for speed. The rest (general paths, transcendental functions)
# runs a few times a dialogue and is compiled for size, which halves it.
set(calc_soft_small_sources ${CALC_SOFT_UNIT_SOURCES})
list(FILTER calc_soft_small_sources EXCLUDE REGEX "/basic/(short_paths|digit|fold_digits)\\.cpp$")
set_source_files_properties(${calc_soft_small_sources} TARGET_DIRECTORY calc_x87
  PROPERTIES COMPILE_OPTIONS -Os)
