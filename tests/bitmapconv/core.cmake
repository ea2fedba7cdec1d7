# ---- Bitmap core tests ----
korvex_add_test(NAME tst_bitmapload SOURCES tst_bitmapload.cpp testbitmaps.h LIBS korvex_bitmapcore)
korvex_add_test(NAME tst_arraytext SOURCES tst_arraytext.cpp testbitmaps.h LIBS korvex_bitmapcore)
korvex_add_test(NAME tst_packedtext SOURCES tst_packedtext.cpp testbitmaps.h LIBS korvex_bitmapcore)
korvex_add_test(NAME tst_bmpheadfirst SOURCES tst_bmpheadfirst.cpp LIBS korvex_bitmapcore)
