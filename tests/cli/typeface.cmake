# ---- korvex-convert typeface ----
korvex_add_test(NAME tst_cli_typeface SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_typeface.cpp)
add_dependencies(tst_cli_typeface korvex-convert)
