# ---- Picto2Hex window ----
korvex_add_test(NAME tst_bitmapwindow GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bitmapwindow.cpp LIBS korvex_bitmapwindow)
target_compile_definitions(tst_bitmapwindow PRIVATE KORVEX_PNG_TWIN_DIR="${KORVEX_PNG_TWIN_DIR}")
add_dependencies(tst_bitmapwindow korvex_pngtwins)
