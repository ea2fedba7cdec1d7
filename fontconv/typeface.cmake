# ---- Font tables from the fonts on the machine (standard C++ and FreeType) ----
find_package(Freetype REQUIRED)
add_library(korvex_typeface STATIC ${CMAKE_CURRENT_LIST_DIR}/typeface.cpp)
target_include_directories(korvex_typeface PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(korvex_typeface PUBLIC korvex_fontcore PRIVATE Freetype::Freetype)
