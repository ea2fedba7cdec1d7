# ---- korvex-convert bitmap ----
korvex_add_test(NAME tst_cli_bitmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_bitmap.cpp LIBS korvex_bitmapcore)
# The small bitmap files made in code come from the core's tests.
target_include_directories(tst_cli_bitmap PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../bitmapconv)
add_dependencies(tst_cli_bitmap korvex-convert)
