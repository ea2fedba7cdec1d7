# The bitmap converter's core: the bitmap and PNG readers, one-bit pictures
# and their loading, pixel packing and the array texts. Standard C++ and
# libspng only; linked by the Picto2Hex window, korvex-convert and the tests.
# libspng, found through pkg-config or, without it, by its header and library.
if(NOT TARGET PkgConfig::SPNG AND NOT TARGET korvex_spng)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(SPNG QUIET IMPORTED_TARGET GLOBAL spng)
  endif()
  if(NOT TARGET PkgConfig::SPNG)
    find_path(KORVEX_SPNG_INCLUDE spng.h REQUIRED)
    find_library(KORVEX_SPNG_LIBRARY NAMES spng spng_static REQUIRED)
    add_library(korvex_spng UNKNOWN IMPORTED GLOBAL)
    set_target_properties(korvex_spng PROPERTIES
      IMPORTED_LOCATION "${KORVEX_SPNG_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${KORVEX_SPNG_INCLUDE}")
  endif()
endif()
if(TARGET PkgConfig::SPNG)
  set(KORVEX_SPNG PkgConfig::SPNG)
else()
  set(KORVEX_SPNG korvex_spng)
endif()

add_library(korvex_bitmapcore STATIC
  arraytext.cpp
  bmpreader.cpp
  greyreduction.cpp
  onebitpicture.cpp
  packedtext.cpp
  pictureconversion.cpp
  pictureload.cpp
  pixelpacking.cpp
  pngreader.cpp
)
target_include_directories(korvex_bitmapcore PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(korvex_bitmapcore PUBLIC korvex_common PRIVATE ${KORVEX_SPNG})
