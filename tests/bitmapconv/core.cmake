# ---- Bitmap core tests ----
korvex_add_test(NAME tst_bitmapload SOURCES tst_bitmapload.cpp testbitmaps.h LIBS korvex_bitmapcore)
