# One folder under src/ per layer, one static library per folder, in the order of
# src/layers.txt. A library's include directory holds only a link named after its own
# folder, so `#include "streams/istream.h"` compiles only in code that links the streams
# layer, directly or through a layer above it.

file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt CALC_LAYER_LINES REGEX "^[a-z0-9_]+ ")
set(CALC_LAYERS "")
foreach(line IN LISTS CALC_LAYER_LINES)
  string(REGEX MATCH "^[a-z0-9_]+" layer "${line}")
  list(APPEND CALC_LAYERS ${layer})
endforeach()

# calc_layer(<name> [SOURCES <files>...] [LINKS <lower layers>...])
# Called from src/<name>/CMakeLists.txt. A layer without sources is header-only.
function(calc_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;LINKS")
  list(FIND CALC_LAYERS ${name} own_position)
  if(own_position LESS 0)
    message(FATAL_ERROR "layer ${name} is not listed in src/layers.txt")
  endif()
  foreach(lower IN LISTS LAYER_LINKS)
    list(FIND CALC_LAYERS ${lower} position)
    if(position LESS 0 OR NOT position LESS own_position)
      message(FATAL_ERROR "layer ${name} links ${lower}, which is not below it in src/layers.txt")
    endif()
  endforeach()

  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)

  list(TRANSFORM LAYER_LINKS PREPEND calc_ OUTPUT_VARIABLE libraries)
  if(LAYER_SOURCES)
    add_library(calc_${name} STATIC ${LAYER_SOURCES})
    target_include_directories(calc_${name} PUBLIC ${root})
    target_compile_options(calc_${name} PRIVATE ${CALC_CODE_OPTIONS})
    target_link_libraries(calc_${name} PUBLIC ${libraries})
  else()
    add_library(calc_${name} INTERFACE)
    target_include_directories(calc_${name} INTERFACE ${root})
    target_link_libraries(calc_${name} INTERFACE ${libraries})
  endif()
endfunction()

foreach(layer IN LISTS CALC_LAYERS)
  add_subdirectory(src/${layer})
endforeach()
