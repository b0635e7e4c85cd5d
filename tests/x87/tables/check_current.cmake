# A committed generated file is what its maker writes today: builds the maker (BUILD,
# MAKER), runs it into MADE and compares with COMMITTED.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${MAKER}
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "${MAKER} does not build")
endif()
execute_process(COMMAND ${BUILD}/tests/${MAKER} ${MADE} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${MAKER} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE} ${COMMITTED}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${MAKER} writes now: run it and commit ${MADE}")
endif()
