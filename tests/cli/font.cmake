# ---- korvex-convert font ----
korvex_add_test(NAME tst_cli_font SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_font.cpp)
add_dependencies(tst_cli_font korvex-convert)
