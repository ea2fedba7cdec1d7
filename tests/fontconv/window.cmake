# ---- Korvex_fonts window ----
korvex_add_test(NAME tst_fontwindow GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fontwindow.cpp LIBS korvex_fontwindow)
