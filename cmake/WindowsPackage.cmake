# ---- The Windows release: korvex-convert-VERSION-windows-x86_64.zip ----
# korvex-convert.exe (one program, nothing beside it), a README for Windows
# users and convert-all.bat, an example that converts every picture of a
# folder. The windows workflow preset builds it in build-windows/:
#
#     cmake --workflow --preset windows
#
# and the package workflow copies it beside the .deb (KORVEX_WINDOWS_ZIP).
set(KORVEX_WINDOWS_ZIP_NAME "korvex-convert-${PROJECT_VERSION}-windows-x86_64.zip")

if(WIN32)
  set(_korvex_windows_files
    "${PROJECT_SOURCE_DIR}/packaging/windows/README.txt"
    "${PROJECT_SOURCE_DIR}/packaging/windows/convert-all.bat")
  set(_korvex_zip "${PROJECT_BINARY_DIR}/${KORVEX_WINDOWS_ZIP_NAME}")
  set(_korvex_stage "${PROJECT_BINARY_DIR}/windows-zip")
  add_custom_command(OUTPUT "${_korvex_zip}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:korvex-convert>" ${_korvex_windows_files} "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${_korvex_stage}"
            "${CMAKE_COMMAND}" -E tar cf "${_korvex_zip}" --format=zip korvex-convert.exe README.txt convert-all.bat
    DEPENDS korvex-convert ${_korvex_windows_files}
    VERBATIM)
  add_custom_target(korvex_windows_zip ALL DEPENDS "${_korvex_zip}")
  return()
endif()

# The Linux package build makes the Windows release too, cross-built in
# build-windows/ by the windows workflow, and puts the zip beside the .deb.
option(KORVEX_WINDOWS_ZIP "Cross-build the Windows release zip beside the package (needs MinGW-w64)" OFF)
if(KORVEX_WINDOWS_ZIP)
  add_custom_target(korvex_windows_zip ALL
    COMMAND "${CMAKE_COMMAND}" --workflow --preset windows
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/build-windows/${KORVEX_WINDOWS_ZIP_NAME}" "${PROJECT_BINARY_DIR}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    USES_TERMINAL
    VERBATIM)
endif()
