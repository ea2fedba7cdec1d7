# ---- korvex-convert bitmap ----
korvex_add_test(NAME tst_cli_bitmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_bitmap.cpp LIBS korvex_bitmapcore)
add_dependencies(tst_cli_bitmap korvex-convert)
