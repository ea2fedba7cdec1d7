# korvex_add_test(NAME name SOURCES ... LIBS ... [GUI])
# One Qt Test executable, registered with CTest. Every test runs headless
# (offscreen platform) and finds the repository's test data (tests/data)
# through the compile definition KORVEX_TEST_DATA_DIR.
# korvex_common gives every test the project root as its include folder
# ("tests/support/convertprocess.h").
function(korvex_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES
    AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test korvex_common ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    KORVEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KORVEX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()
