# ---- Font core: recognition and conversion (standard C++ only) ----
add_library(korvex_fontcore STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fontrecognition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fontconversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonttablereader.cpp
)
target_include_directories(korvex_fontcore PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(korvex_fontcore PUBLIC korvex_common)
