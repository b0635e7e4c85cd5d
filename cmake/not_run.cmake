# Tests that cannot run in a build are still declared, so that ctest lists them, and their
# reason is printed at the top of every ctest run: ctest shows nothing of what a skipped or
# disabled test printed, and a test dropped without a word looks like one that passed.
#
#   calc_not_run(<test> <reason>)           disables <test> and notes why
#   calc_note_not_run(<tests> <reason>)     notes why <tests> skip themselves here (for
#                                           GoogleTest cases that call GTEST_SKIP)
#   calc_write_not_run_note()               once, after every test is declared

function(calc_note_not_run tests reason)
  set_property(GLOBAL APPEND PROPERTY CALC_NOT_RUN "${tests}: ${reason}")
endfunction()

function(calc_not_run test reason)
  set_tests_properties(${test} PROPERTIES DISABLED TRUE)
  calc_note_not_run(${test} "${reason}")
endfunction()

function(calc_write_not_run_note)
  get_property(notes GLOBAL PROPERTY CALC_NOT_RUN)
  set(script "")
  foreach(note IN LISTS notes)
    string(REPLACE "\"" "\\\"" note "${note}")
    string(APPEND script "message(\"Not run in this build: ${note}\")\n")
  endforeach()
  set(file ${PROJECT_BINARY_DIR}/not_run.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
