# ---- Korvex_fonts window and the Qt glue it stands on ----
korvex_add_test(NAME tst_fontwindow GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fontwindow.cpp LIBS korvex_fontwindow)
korvex_add_test(NAME tst_qtglue GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qtglue.cpp LIBS korvex_qtglue)
