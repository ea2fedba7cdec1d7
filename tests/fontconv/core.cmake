# ---- Font core: recognition and conversion ----
korvex_add_test(NAME tst_fontrecognition SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fontrecognition.cpp LIBS korvex_fontcore)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_fontconversion.cpp)
  korvex_add_test(NAME tst_fontconversion SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fontconversion.cpp LIBS korvex_fontcore)
endif()
