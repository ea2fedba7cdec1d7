# ---- The Windows release: korvex-convert-VERSION-windows-x86_64.zip ----
# korvex-convert.exe and its helper korvex-convert-typeface.exe (each one
# file that needs nothing beside it), a README for Windows users,
# convert-all.bat, an example that converts every picture of a folder, and
# the page (the web preset's site, build-web/site/, built first) in page/,
# so that the converters' windows work offline beside the programs. The
# windows workflow preset builds it in build-windows/:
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
  set(_korvex_programs "$<TARGET_FILE:korvex-convert>")
  set(_korvex_program_names korvex-convert.exe)
  if(TARGET korvex-convert-typeface)
    list(APPEND _korvex_programs "$<TARGET_FILE:korvex-convert-typeface>")
    list(APPEND _korvex_program_names korvex-convert-typeface.exe)
  endif()
  # The site is the web preset's: its build is brought up to date (it does
  # nothing when it is) before it is copied, so the target runs every time.
  add_custom_target(korvex_windows_zip ALL
    COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs "${CMAKE_COMMAND}" --workflow --preset web
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${_korvex_programs} ${_korvex_windows_files} "${_korvex_stage}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/build-web/site" "${_korvex_stage}/page"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${_korvex_stage}"
            "${CMAKE_COMMAND}" -E tar cf "${_korvex_zip}.part" --format=zip
            ${_korvex_program_names} README.txt convert-all.bat page
    COMMAND "${CMAKE_COMMAND}" -E rename "${_korvex_zip}.part" "${_korvex_zip}"
    DEPENDS korvex-convert ${_korvex_windows_files}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    USES_TERMINAL
    VERBATIM)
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
