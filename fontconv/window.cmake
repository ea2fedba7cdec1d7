# ---- Korvex_fonts window ----
# The window in a library, so that the tests drive the same window that the
# program shows; main.cpp only makes the application and the window.
add_library(korvex_fontwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fontwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fontwindow.h
  ${CMAKE_CURRENT_LIST_DIR}/toolbaricons.cpp
)
set_target_properties(korvex_fontwindow PROPERTIES AUTOMOC ON)
target_include_directories(korvex_fontwindow PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(korvex_fontwindow PUBLIC korvex_fontcore korvex_qtglue Qt6::Widgets)

add_executable(Korvex_fonts WIN32 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Korvex_fonts PRIVATE korvex_fontwindow)
