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

All arithmetic runs on the x87 floating-point unit in 80-bit extended
precision, with the program's own conversions between text and numbers.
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
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
