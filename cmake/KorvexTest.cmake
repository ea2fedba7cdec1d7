# korvex_add_test(NAME name SOURCES ... LIBS ...)
# One Qt Test executable, registered with CTest. Every test runs headless
# (offscreen platform) and finds the repository's test data (tests/data)
# through the compile definition KORVEX_TEST_DATA_DIR.
# korvex_common gives every test the project root as its include folder
# ("tests/support/convertprocess.h").
function(korvex_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES
    AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test korvex_common ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    KORVEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()

# korvex_test_runs(test program...)
# The test starts the given programs: each one is built before the test, and
# the test finds it through the compile definition KORVEX_PROGRAM_<NAME>
# (korvex-convert: KORVEX_PROGRAM_KORVEX_CONVERT), the program's own file as
# the build makes it.
function(korvex_test_runs test)
  foreach(program ${ARGN})
    string(MAKE_C_IDENTIFIER "${program}" _id)
    string(TOUPPER "${_id}" _id)
    target_compile_definitions(${test} PRIVATE KORVEX_PROGRAM_${_id}="$<TARGET_FILE:${program}>")
    add_dependencies(${test} ${program})
  endforeach()
endfunction()
