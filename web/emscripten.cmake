# The program for WebAssembly, linked by emscripten. Two builds of the same objects:
#
#   complexcalc.js + complexcalc.wasm   for Node: standard input, output and error are the
#       process's own handles (web/node_device.js), the exit status is the process's.
#   complexcalc-page.wasm               for the page: a self-standing module whose only
#       imports are the handful of system calls the device layer makes, answered by the
#       page's worker (web/worker.js) from the terminal on the page.
#
# The program uses no heap: the least memory emscripten allows, never growing.
set(calc_wasm_common -Os -flto -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=256KB)
target_link_options(complexcalc PRIVATE ${calc_wasm_common} -sFILESYSTEM=0
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  --js-library ${CMAKE_CURRENT_LIST_DIR}/node_device.js)
set_property(TARGET complexcalc APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node_device.js)

add_executable(complexcalc_page src/program/main.cpp)
target_compile_options(complexcalc_page PRIVATE ${CALC_CODE_OPTIONS})
target_link_libraries(complexcalc_page PRIVATE calc_program)
set_target_properties(complexcalc_page PROPERTIES OUTPUT_NAME complexcalc-page SUFFIX .wasm)
target_link_options(complexcalc_page PRIVATE ${calc_wasm_common} -sSTANDALONE_WASM=1
  --js-library ${CMAKE_CURRENT_LIST_DIR}/page_imports.js)
