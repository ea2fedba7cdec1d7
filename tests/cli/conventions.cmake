# ---- korvex-convert among Unix tools: -, pipes, help, --quiet, run.sh ----
korvex_add_test(NAME tst_cli_conventions SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_conventions.cpp LIBS korvex_cli)
target_compile_definitions(tst_cli_conventions PRIVATE KORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(tst_cli_conventions korvex-convert)
