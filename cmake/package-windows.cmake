# The Windows zip: `cpack` in a configured Windows build (or `cmake --workflow --preset
# windows-package`) writes complexcalc-<version>-windows-x86_64.zip there. It holds the
# program, stripped, and the documents as a Windows user reads them: README.txt,
# LICENSE.txt and the manual page set as plain text (complexcalc.txt), all with CR LF line
# ends. The program imports only Windows's own libraries (the compiler's are linked in) and
# carries no time stamp, so two builds of one commit are the same bytes.
set(calc_doc_dir ${PROJECT_BINARY_DIR}/doc)

# The manual carries the project's version and says which unit the build computes on, as
# on Linux (cmake/install.cmake).
set(CALC_UNIT_TEXT "All arithmetic runs on the processor's x87 floating-point unit in
80-bit extended precision.")
configure_file(${PROJECT_SOURCE_DIR}/doc/complexcalc.1 ${calc_doc_dir}/complexcalc.1 @ONLY)

# Plain text with CR LF line ends, for Notepad and `type`.
function(calc_windows_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${text}")
endfunction()

# The manual page as the text a terminal would show, without bold or underlining by
# overstriking (groff's -P-cbou), which Notepad would show as stray characters.
find_program(CALC_GROFF groff REQUIRED)
execute_process(COMMAND ${CALC_GROFF} -man -Tascii -P-cbou ${calc_doc_dir}/complexcalc.1
                OUTPUT_FILE ${calc_doc_dir}/complexcalc.lf.txt RESULT_VARIABLE failed
                ERROR_QUIET)
if(failed)
  message(FATAL_ERROR "groff could not set doc/complexcalc.1")
endif()
calc_windows_text(${calc_doc_dir}/complexcalc.lf.txt ${calc_doc_dir}/complexcalc.txt)
calc_windows_text(${PROJECT_SOURCE_DIR}/README.md ${calc_doc_dir}/README.txt)
calc_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${calc_doc_dir}/LICENSE.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/doc/complexcalc.1)

install(TARGETS complexcalc RUNTIME DESTINATION . COMPONENT program)
install(FILES ${calc_doc_dir}/README.txt ${calc_doc_dir}/LICENSE.txt ${calc_doc_dir}/complexcalc.txt
        DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the complexcalc authors")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
