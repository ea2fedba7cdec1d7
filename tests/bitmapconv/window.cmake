# ---- Picto2Hex window ----
korvex_add_test(NAME tst_bitmapwindow GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bitmapwindow.cpp LIBS korvex_bitmapwindow)
