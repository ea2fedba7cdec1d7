# ---- What korvex-convert must never do ----
# Command lines run as a program; usage faults also through the command
# library in the test's own process.
korvex_add_test(NAME tst_cli_safety
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_safety.cpp ${CMAKE_CURRENT_LIST_DIR}/robustness.h
  LIBS korvex_cli)
add_dependencies(tst_cli_safety korvex-convert)
