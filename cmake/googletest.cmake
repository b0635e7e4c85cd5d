# GoogleTest for the tests: the machine's installed package for a native build; for a cross
# build, its sources (Debian's googletest package, /usr/src/googletest) compiled with the
# target's compiler, since the machine's libraries are for its own processor. Either way the
# tests link GTest::gtest and GTest::gtest_main.
set(CALC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
if(CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${CALC_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build compiles GoogleTest from its sources, not found in "
                        "${CALC_GOOGLETEST_SOURCE}: install the package googletest "
                        "(bash .ci/deps-cross <target>).")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CALC_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Someone else's code: its warnings are not this project's to fix. Its own build names
  # the libraries GTest::gtest and GTest::gtest_main too.
  foreach(library gtest gtest_main)
    set_target_properties(${library} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    target_compile_options(${library} PRIVATE -w)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
