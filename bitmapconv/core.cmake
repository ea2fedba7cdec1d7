# The bitmap converter's core: the bitmap reader, one-bit pictures and their
# loading, pixel packing and the array texts. Standard C++ only; linked by the
# Picto2Hex window, korvex-convert and the tests.
add_library(korvex_bitmapcore STATIC
  arrayreader.cpp
  arraytext.cpp
  bmpreader.cpp
  onebitpicture.cpp
  packedtext.cpp
  pictureconversion.cpp
  pictureload.cpp
  pixelpacking.cpp
  pixelunpacking.cpp
)
target_include_directories(korvex_bitmapcore PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(korvex_bitmapcore PUBLIC korvex_common)
