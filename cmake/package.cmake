# The Debian package: `cpack` in a configured build directory (or `cpack --preset package`)
# writes complexcalc_<version>_<arch>.deb there. It holds the program, stripped, and the
# Debian set of documents (cmake/install.cmake); its one dependency, the C library, is
# found by dpkg-shlibdeps from the program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the complexcalc authors")
set(CPACK_PACKAGE_CONTACT "the complexcalc authors <complexcalc@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console calculator for complex numbers")
set(CPACK_PACKAGE_DESCRIPTION
"A small interactive calculator for complex numbers. It asks for two
numbers A and B and prints their sum, difference, product, quotient and
A raised to the power B; then it asks for a number X and prints its
square, square root, conjugate, absolute value and reciprocal.

${CALC_UNIT_TEXT} Every value is stored as a double, and the
conversions between text and numbers are the program's own.
Invalid operations, divisions by zero and overflows end the run with a
report on standard error and exit status 3.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# One package from the program and the Debian set; the plain documents stay out.
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# A cross build's package is for its target: the toolchain file names the architecture
# (CPACK_DEBIAN_PACKAGE_ARCHITECTURE); a native build's is the build machine's.

# Multi-Arch: foreign: the program serves packages of any architecture, as a calculator
# does. CPack has no variable for the field, so it follows Priority on a line of its own.
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional\nMulti-Arch: foreign")

# Reproducible: two builds of one commit give the same bytes. The program and the gzipped
# documents already do (gzip -9n, cmake/install.cmake); cpack takes every time in the
# package (the archives' members, the files' times) from SOURCE_DATE_EPOCH, which the
# script below sets when cpack runs: to the time of the last commit of the source, or,
# outside a git checkout, to the date of the changelog's newest entry. A SOURCE_DATE_EPOCH
# already in the environment is kept.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_source_date.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [=[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "@PROJECT_SOURCE_DIR@" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    file(STRINGS "@PROJECT_SOURCE_DIR@/doc/changelog" signature REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- [^>]*>  " "" date "${signature}")
    execute_process(COMMAND date -d "${date}" +%s OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
]=])

include(CPack)
