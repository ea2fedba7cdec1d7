# ---- FreeType for the Windows and browser builds ----
# Debian packages FreeType for Linux only, so the builds for Windows (MinGW-w64)
# and the browser (Emscripten) compile it from Debian's source package, which
# third_party/freetype/ keeps: the same version and the same patches as the
# libfreetype of the Linux build, so that every build draws the same glyphs.
#
# At configure time, once per clone and toolchain, this
#   1. checks the kept tarballs against the SHA-256 sums of the .dsc,
#   2. unpacks them and applies Debian's patches (debian/patches/series) that
#      touch FreeType itself (the others are for the demos and docs, which are
#      not kept),
#   3. puts our module list (third_party/freetype/ftmodule.h) in place,
#   4. configures FreeType's own CMake build with no outside library and
#      builds and installs the static library,
# all in build-freetype/<toolchain>/ beside the preset build folders, so that
# every preset and round of that toolchain reuses it; a stamp (a hash of the
# sources, the module list, this file and the compiler flags) says when it
# must be made again. The result is the imported target Freetype::Freetype,
# the name that Debian's libfreetype-dev gives on Linux.

set(KORVEX_FREETYPE_SOURCE_DIR "${PROJECT_SOURCE_DIR}/third_party/freetype")
if(EMSCRIPTEN)
  set(_ft_toolchain emscripten)
  # As small as it goes: the page loads it.
  set(_ft_c_flags "-Oz")
elseif(WIN32)
  set(_ft_toolchain mingw-w64)
  set(_ft_c_flags "-O2")
else()
  message(FATAL_ERROR "FreeType is built from source for the Windows and browser builds only")
endif()
set(KORVEX_FREETYPE_CACHE_DIR "${PROJECT_SOURCE_DIR}/build-freetype/${_ft_toolchain}" CACHE PATH
  "Where FreeType is built once for this toolchain and kept for every build folder")

# The .dsc names the files and their sums.
file(GLOB _ft_dsc "${KORVEX_FREETYPE_SOURCE_DIR}/freetype_*.dsc")
list(LENGTH _ft_dsc _ft_dsc_count)
if(NOT _ft_dsc_count EQUAL 1)
  message(FATAL_ERROR "Expected one freetype_*.dsc in ${KORVEX_FREETYPE_SOURCE_DIR}")
endif()
file(STRINGS "${_ft_dsc}" _ft_version_line REGEX "^Version: ")
string(REGEX REPLACE "^Version: " "" KORVEX_FREETYPE_DEBIAN_VERSION "${_ft_version_line}")
string(REGEX REPLACE "\\+dfsg.*$" "" KORVEX_FREETYPE_VERSION "${KORVEX_FREETYPE_DEBIAN_VERSION}")

file(READ "${_ft_dsc}" _ft_dsc_text)
string(REGEX MATCH "Checksums-Sha256:\n(( [^\n]+\n)+)" _ft_sums "${_ft_dsc_text}")
set(_ft_sums "${CMAKE_MATCH_1}")
set(_ft_tarballs)
foreach(_ft_kind "orig.tar" "debian.tar")
  string(REGEX MATCH " ([0-9a-f]+) [0-9]+ (freetype_[^ \n]+\\.${_ft_kind}\\.[a-z0-9]+)\n" _ft_row "${_ft_sums}")
  if(NOT _ft_row)
    message(FATAL_ERROR "${_ft_dsc} names no ${_ft_kind} tarball")
  endif()
  set(_ft_sum "${CMAKE_MATCH_1}")
  set(_ft_file "${KORVEX_FREETYPE_SOURCE_DIR}/${CMAKE_MATCH_2}")
  if(NOT EXISTS "${_ft_file}")
    message(FATAL_ERROR "${_ft_file} is missing (third_party/freetype/fetch.sh fetches it again)")
  endif()
  file(SHA256 "${_ft_file}" _ft_actual)
  if(NOT _ft_actual STREQUAL _ft_sum)
    message(FATAL_ERROR "${_ft_file} does not have the SHA-256 sum that ${_ft_dsc} gives it")
  endif()
  list(APPEND _ft_tarballs "${_ft_file}")
endforeach()

# What the build is made from: when any of it changes, it is made again.
file(READ "${KORVEX_FREETYPE_SOURCE_DIR}/ftmodule.h" _ft_modules)
file(READ "${CMAKE_CURRENT_LIST_FILE}" _ft_recipe)
string(SHA256 _ft_key "${_ft_dsc_text}|${_ft_modules}|${_ft_recipe}|${CMAKE_TOOLCHAIN_FILE}|${_ft_c_flags}")

set(_ft_root "${KORVEX_FREETYPE_CACHE_DIR}")
set(_ft_install "${_ft_root}/install")
set(_ft_stamp "${_ft_root}/stamp")
set(_ft_library "${_ft_install}/lib/libfreetype.a")

# One configure at a time makes it (two presets may be configured at once).
file(MAKE_DIRECTORY "${_ft_root}")
file(LOCK "${_ft_root}.lock" GUARD FILE TIMEOUT 1800)
set(_ft_stamped "")
if(EXISTS "${_ft_stamp}")
  file(READ "${_ft_stamp}" _ft_stamped)
endif()
if(NOT _ft_stamped STREQUAL _ft_key OR NOT EXISTS "${_ft_library}")
  message(STATUS "Building FreeType ${KORVEX_FREETYPE_DEBIAN_VERSION} for ${_ft_toolchain} in ${_ft_root} (once)")
  string(TIMESTAMP _ft_start "%s")
  file(REMOVE_RECURSE "${_ft_root}/unpacked" "${_ft_root}/build" "${_ft_install}" "${_ft_stamp}")
  file(MAKE_DIRECTORY "${_ft_root}/unpacked")
  foreach(_ft_file IN LISTS _ft_tarballs)
    file(ARCHIVE_EXTRACT INPUT "${_ft_file}" DESTINATION "${_ft_root}/unpacked")
  endforeach()
  file(GLOB _ft_src LIST_DIRECTORIES true "${_ft_root}/unpacked/freetype-*")
  if(NOT IS_DIRECTORY "${_ft_src}/src")
    message(FATAL_ERROR "The FreeType tarball did not unpack into ${_ft_root}/unpacked/freetype-*")
  endif()
  file(RENAME "${_ft_root}/unpacked/debian" "${_ft_src}/debian")

  # Debian's patches, in their order. A patch that changes only the demos or
  # the docs (ft2demos/, ft2docs/: not kept) is left out; one that changes
  # those and FreeType too would be a surprise and stops the build.
  find_program(KORVEX_PATCH patch REQUIRED)
  file(STRINGS "${_ft_src}/debian/patches/series" _ft_series REGEX "^[^#]")
  foreach(_ft_patch IN LISTS _ft_series)
    string(STRIP "${_ft_patch}" _ft_patch)
    file(STRINGS "${_ft_src}/debian/patches/${_ft_patch}" _ft_targets REGEX "^\\+\\+\\+ ")
    set(_ft_outside 0)
    set(_ft_inside 0)
    foreach(_ft_target IN LISTS _ft_targets)
      if(_ft_target MATCHES "^\\+\\+\\+ [^/ ]+/ft2(demos|docs)/")
        math(EXPR _ft_outside "${_ft_outside} + 1")
      else()
        math(EXPR _ft_inside "${_ft_inside} + 1")
      endif()
    endforeach()
    if(_ft_inside EQUAL 0)
      continue()
    elseif(NOT _ft_outside EQUAL 0)
      message(FATAL_ERROR "Debian's patch ${_ft_patch} changes FreeType and its demos or docs at once")
    endif()
    execute_process(COMMAND "${KORVEX_PATCH}" -p1 --batch --forward --quiet -i "debian/patches/${_ft_patch}"
      WORKING_DIRECTORY "${_ft_src}" RESULT_VARIABLE _ft_result OUTPUT_VARIABLE _ft_out ERROR_VARIABLE _ft_out)
    if(NOT _ft_result EQUAL 0)
      message(FATAL_ERROR "Debian's patch ${_ft_patch} does not apply:\n${_ft_out}")
    endif()
  endforeach()
  configure_file("${KORVEX_FREETYPE_SOURCE_DIR}/ftmodule.h" "${_ft_src}/include/freetype/config/ftmodule.h" COPYONLY)

  set(_ft_configure
    "${CMAKE_COMMAND}" -S "${_ft_src}" -B "${_ft_root}/build" -G "${CMAKE_GENERATOR}"
    "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_FLAGS_RELEASE=${_ft_c_flags} -DNDEBUG"
    "-DCMAKE_INSTALL_PREFIX=${_ft_install}"
    -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_SHARED_LIBS=OFF
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
  foreach(_ft_step CONFIGURE BUILD INSTALL)
    if(_ft_step STREQUAL CONFIGURE)
      set(_ft_command ${_ft_configure})
    elseif(_ft_step STREQUAL BUILD)
      set(_ft_command "${CMAKE_COMMAND}" --build "${_ft_root}/build")
    else()
      set(_ft_command "${CMAKE_COMMAND}" --install "${_ft_root}/build")
    endif()
    execute_process(COMMAND ${_ft_command} RESULT_VARIABLE _ft_result
      OUTPUT_VARIABLE _ft_log ERROR_VARIABLE _ft_log)
    string(TOLOWER "${_ft_step}" _ft_log_name)
    file(WRITE "${_ft_root}/${_ft_log_name}.log" "${_ft_log}")
    if(NOT _ft_result EQUAL 0)
      message(FATAL_ERROR "FreeType's ${_ft_step} step failed; see ${_ft_root}/${_ft_log_name}.log")
    endif()
  endforeach()
  file(WRITE "${_ft_stamp}" "${_ft_key}")
  string(TIMESTAMP _ft_end "%s")
  math(EXPR _ft_seconds "${_ft_end} - ${_ft_start}")
  message(STATUS "Built FreeType for ${_ft_toolchain} in ${_ft_seconds} s")
endif()
file(LOCK "${_ft_root}.lock" RELEASE)

add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
  IMPORTED_LOCATION "${_ft_library}"
  INTERFACE_INCLUDE_DIRECTORIES "${_ft_install}/include/freetype2")
