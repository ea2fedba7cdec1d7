# ---- korvex-convert bitmap: PNG input, --threshold and --dither ----
korvex_add_test(NAME tst_cli_grey SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_grey.cpp LIBS korvex_bitmapcore korvex_pngwriting)
target_compile_definitions(tst_cli_grey PRIVATE KORVEX_PNG_TWIN_DIR="${KORVEX_PNG_TWIN_DIR}")
add_dependencies(tst_cli_grey korvex-convert korvex_pngtwins)
