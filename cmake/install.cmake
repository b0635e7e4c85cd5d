# Install rules: the program, its manual page and its documents where GNUInstallDirs puts
# them (bin/, share/man/man1/, share/doc/complexcalc/).
#
# Three install components:
#   program  the program itself, in both;
#   docs     the plain manual page, README.md and LICENSE: what `cmake --install` puts in
#            place;
#   debian   the same documents as a Debian package must hold them (manual page, README and
#            changelog compressed with gzip -9n, the licence as a machine-readable copyright
#            file). Left out of a plain install; the package (cmake/package.cmake) takes
#            program and debian only.
include(GNUInstallDirs)

set(CALC_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(CALC_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)

# Directories the install creates get the usual modes whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS complexcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# The manual page carries the project's version and says which unit this build computes
# on (CALC_UNIT, src/x87/CMakeLists.txt); the package description says the same
# (cmake/package.cmake).
if(CALC_UNIT STREQUAL "software")
  set(CALC_UNIT_TEXT "All arithmetic runs in 80-bit extended precision on the program's own
software unit, which follows the x87 floating-point unit's formats, rounding
and exceptions (this build is for a processor without an x87).")
else()
  set(CALC_UNIT_TEXT "All arithmetic runs on the processor's x87 floating-point unit in
80-bit extended precision.")
endif()
configure_file(${PROJECT_SOURCE_DIR}/doc/complexcalc.1 ${CALC_DOC_BUILD_DIR}/complexcalc.1 @ONLY)

install(FILES ${CALC_DOC_BUILD_DIR}/complexcalc.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CALC_DOC_DIR} COMPONENT docs)

# --- The Debian set -------------------------------------------------------------------------

find_program(CALC_GZIP gzip REQUIRED)

# gzip -9n: best compression, and no name or time stamp inside, so the same page always
# gives the same bytes.
function(calc_gzip source target)
  execute_process(COMMAND ${CALC_GZIP} -9n -c INPUT_FILE ${source} OUTPUT_FILE ${target}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${source} failed")
  endif()
endfunction()

# The changelog's newest entry names the version being packaged; a release without its
# entry would ship a changelog that contradicts the package.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog calc_changelog_top LIMIT_COUNT 1)
if(NOT calc_changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/doc/changelog ${PROJECT_SOURCE_DIR}/LICENSE
             ${PROJECT_SOURCE_DIR}/README.md)

# The machine-readable copyright file, made from LICENSE: its copyright line and its
# licence text, each line indented by one blank and blank lines written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE calc_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" calc_copyright_line "${calc_license}")
set(calc_copyright "${CMAKE_MATCH_1}")
string(FIND "${calc_license}" "Permission is hereby granted" calc_terms_start)
if(calc_copyright STREQUAL "" OR calc_terms_start LESS 0)
  message(FATAL_ERROR "LICENSE: no copyright line or no licence terms found")
endif()
string(SUBSTRING "${calc_license}" ${calc_terms_start} -1 calc_terms)
string(STRIP "${calc_terms}" calc_terms)
string(REPLACE "\n" "\n " calc_terms " ${calc_terms}")
string(REPLACE "\n \n" "\n .\n" calc_terms "${calc_terms}")
file(CONFIGURE OUTPUT ${CALC_DOC_BUILD_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${calc_copyright}
License: Expat
Comment: The MIT licence, as LICENSE in the source gives it.

License: Expat
${calc_terms}
")

calc_gzip(${CALC_DOC_BUILD_DIR}/complexcalc.1 ${CALC_DOC_BUILD_DIR}/complexcalc.1.gz)
calc_gzip(${PROJECT_SOURCE_DIR}/README.md ${CALC_DOC_BUILD_DIR}/README.md.gz)
calc_gzip(${PROJECT_SOURCE_DIR}/doc/changelog ${CALC_DOC_BUILD_DIR}/changelog.gz)

install(FILES ${CALC_DOC_BUILD_DIR}/complexcalc.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CALC_DOC_BUILD_DIR}/README.md.gz ${CALC_DOC_BUILD_DIR}/changelog.gz
              ${CALC_DOC_BUILD_DIR}/copyright
        DESTINATION ${CALC_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)

# A stripped install (`cmake --install --strip`, and the package) also drops the compiler's
# .comment and the bare .note section, as Debian's own stripping does; the build-id note
# stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:complexcalc>\")
  endif()" COMPONENT program)
