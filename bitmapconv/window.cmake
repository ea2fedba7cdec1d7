# ---- Picto2Hex window ----
# The window in a library, so that the tests drive the same window that the
# program shows; main.cpp only makes the application and the window.
add_library(korvex_bitmapwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bitmapwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmapwindow.h
)
set_target_properties(korvex_bitmapwindow PROPERTIES AUTOMOC ON)
target_include_directories(korvex_bitmapwindow PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(korvex_bitmapwindow PUBLIC korvex_bitmapcore korvex_qtglue Qt6::Widgets)

add_executable(Picto2Hex WIN32 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Picto2Hex PRIVATE korvex_bitmapwindow)
