# ---- Writes that fail, and large and hostile input ----
# korvex-convert is run as a program; the settings module's save and the line
# list's write are called in a child process of the test.
foreach(name tst_cli_failures tst_cli_hostile)
  korvex_add_test(NAME ${name}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/robustness.h
    LIBS korvex_common)
  add_dependencies(${name} korvex-convert)
endforeach()

# ---- What the fuzz targets found, replayed ----
korvex_add_test(NAME tst_fuzz_findings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fuzz_findings.cpp LIBS korvex_fontcore)
