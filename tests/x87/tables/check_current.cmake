# A committed generated file is what its maker writes today: runs the maker (MAKER, built
# by the checks' fixture) into MADE and compares with COMMITTED.
execute_process(COMMAND ${MAKER} ${MADE} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${MAKER} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE} ${COMMITTED}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${MAKER} writes now: run it and commit ${MADE}")
endif()
