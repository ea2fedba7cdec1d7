# ---- Font tables from fonts through FreeType ----
# The test draws its reference glyphs with FreeType itself.
find_package(Freetype REQUIRED)
korvex_add_test(NAME tst_typeface SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_typeface.cpp
  LIBS korvex_typeface Freetype::Freetype)
