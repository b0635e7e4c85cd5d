# Install rules: the program, its manual page and its documents where GNUInstallDirs puts
# them (bin/, share/man/man1/, share/doc/complexcalc/). `cmake --install` puts them in
# place as they are; the Debian package (debian/) installs the same tree and lets debhelper
# compress the page and the README, and replace LICENSE by its copyright file.
include(GNUInstallDirs)

set(CALC_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(CALC_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)

# Directories the install creates get the usual modes whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS complexcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page carries the project's version and says which unit this build computes
# on (CALC_UNIT, src/x87/CMakeLists.txt).
if(CALC_UNIT STREQUAL "software")
  set(CALC_UNIT_TEXT "All arithmetic runs in 80-bit extended precision on the program's own
software unit, which follows the x87 floating-point unit's formats, rounding
and exceptions (this build is for a processor without an x87).")
else()
  set(CALC_UNIT_TEXT "All arithmetic runs on the processor's x87 floating-point unit in
80-bit extended precision.")
endif()
configure_file(${PROJECT_SOURCE_DIR}/doc/complexcalc.1 ${CALC_DOC_BUILD_DIR}/complexcalc.1 @ONLY)

install(FILES ${CALC_DOC_BUILD_DIR}/complexcalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CALC_DOC_DIR})

# The package's changelog names the version being packaged; a release without its entry
# would ship a changelog, and a package version, that contradict the program's.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog calc_changelog_top LIMIT_COUNT 1)
if(NOT calc_changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/changelog)

# A stripped install (`cmake --install --strip`) also drops the compiler's .comment and the
# bare .note section, as Debian's own stripping does; the build-id note stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:complexcalc>\")
  endif()")
