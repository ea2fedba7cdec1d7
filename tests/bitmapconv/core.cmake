# ---- Bitmap core tests ----
korvex_add_test(NAME tst_bitmapload SOURCES tst_bitmapload.cpp testbitmaps.h LIBS korvex_bitmapcore)
korvex_add_test(NAME tst_arraytext SOURCES tst_arraytext.cpp testbitmaps.h LIBS korvex_bitmapcore)
korvex_add_test(NAME tst_packedtext SOURCES tst_packedtext.cpp testbitmaps.h LIBS korvex_bitmapcore)

# ---- PNG input and grey reduction ----
# The tests write their PNG files through libspng's encoder (pngwriting).
if(TARGET PkgConfig::SPNG)
  set(_korvex_spng PkgConfig::SPNG)
else()
  set(_korvex_spng korvex_spng)
endif()
add_library(korvex_pngwriting STATIC pngwriting.cpp pngwriting.h)
target_include_directories(korvex_pngwriting PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(korvex_pngwriting PUBLIC ${_korvex_spng})

# The bitmap fixtures' PNG twins, made at build time from the .bmp files.
add_executable(korvex-pngtwins makepngtwins.cpp)
set_target_properties(korvex-pngtwins PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
target_link_libraries(korvex-pngtwins PRIVATE korvex_pngwriting korvex_bitmapcore)
file(GLOB _korvex_bmp_fixtures CONFIGURE_DEPENDS "${KORVEX_FIXTURE_DIR}/bmp/*.bmp")
set(KORVEX_PNG_TWIN_DIR "${CMAKE_CURRENT_BINARY_DIR}/pngtwins" CACHE INTERNAL "The PNG twins of the bitmap fixtures")
add_custom_command(OUTPUT "${KORVEX_PNG_TWIN_DIR}/made"
  COMMAND korvex-pngtwins "${KORVEX_FIXTURE_DIR}/bmp" "${KORVEX_PNG_TWIN_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${KORVEX_PNG_TWIN_DIR}/made"
  DEPENDS korvex-pngtwins ${_korvex_bmp_fixtures}
  COMMENT "PNG twins of the bitmap fixtures")
add_custom_target(korvex_pngtwins ALL DEPENDS "${KORVEX_PNG_TWIN_DIR}/made")

korvex_add_test(NAME tst_pngload SOURCES tst_pngload.cpp testbitmaps.h LIBS korvex_bitmapcore korvex_pngwriting)
target_compile_definitions(tst_pngload PRIVATE KORVEX_PNG_TWIN_DIR="${KORVEX_PNG_TWIN_DIR}")
add_dependencies(tst_pngload korvex_pngtwins)
korvex_add_test(NAME tst_greyreduction SOURCES tst_greyreduction.cpp testbitmaps.h LIBS korvex_bitmapcore korvex_pngwriting)
target_compile_definitions(tst_greyreduction PRIVATE KORVEX_PNG_TWIN_DIR="${KORVEX_PNG_TWIN_DIR}")
add_dependencies(tst_greyreduction korvex_pngtwins)
