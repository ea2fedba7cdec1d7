# ---- Installing and packaging ----
# `cmake --install` puts the programs in bin and, beside them, what a desktop
# needs to show the two windows (desktop entries, icons, AppStream metainfo),
# the manual pages, the copyright file and the changelog. CPack makes the
# Debian package korvex-tools from the same rules:
#
#     cmake --workflow --preset package     # build-package/korvex-tools_<version>_amd64.deb
#
# The data files live in packaging/; the version comes from project().
set(KORVEX_PACKAGE_NAME korvex-tools)
set(_korvex_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(_korvex_generated "${PROJECT_BINARY_DIR}/packaging")
set(_korvex_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${KORVEX_PACKAGE_NAME}")

install(TARGETS korvex-convert RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(KORVEX_BUILD_TYPEFACE)
  install(TARGETS korvex-convert-typeface RUNTIME DESTINATION "${KORVEX_HELPER_INSTALL_DIR}")
endif()

# ---- The two windows: program, application icon, desktop entry, metainfo ----
# Each window shows the icon that the desktop shows for it: the PNGs (rendered
# from the SVG by scripts/render-icons.sh and kept in the repository) are
# built into the program as a Qt resource.
# Whether a window runs from its installed place is told by its installed
# desktop entry, found from the program's folder by this relative path.
file(RELATIVE_PATH _korvex_data_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}")
if(KORVEX_BUILD_GUI)
  target_compile_definitions(korvex_qtglue PRIVATE KORVEX_DATA_FROM_BIN="${_korvex_data_from_bin}")
endif()

function(korvex_install_window target appId iconName)
  if(NOT KORVEX_BUILD_GUI)
    return()
  endif()
  set(icons "${_korvex_packaging}/icons")
  qt_add_resources(${target} "${target}_appicon"
    PREFIX "/appicon"
    BASE "${icons}"
    FILES "${icons}/${iconName}-48.png" "${icons}/${iconName}-256.png")
  target_compile_definitions(${target} PRIVATE KORVEX_APP_ID="${appId}" KORVEX_APP_ICON="${iconName}")

  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${_korvex_packaging}/${appId}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  configure_file("${_korvex_packaging}/${appId}.metainfo.xml.in" "${_korvex_generated}/${appId}.metainfo.xml" @ONLY)
  install(FILES "${_korvex_generated}/${appId}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
  set(hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  install(FILES "${icons}/${iconName}.svg" DESTINATION "${hicolor}/scalable/apps" RENAME "${appId}.svg")
  foreach(size 48 256)
    install(FILES "${icons}/${iconName}-${size}.png" DESTINATION "${hicolor}/${size}x${size}/apps" RENAME "${appId}.png")
  endforeach()
endfunction()

korvex_install_window(Korvex_fonts org.korvex.KorvexFonts korvex-fonts)
korvex_install_window(Picto2Hex org.korvex.Picto2Hex picto2hex)

# ---- Manual pages, copyright and changelog ----
# Debian wants the manual pages and the changelog compressed, without a
# timestamp in the gzip header (-n), so that builds are reproducible. Without
# gzip (Windows) they are installed as they are.
find_program(KORVEX_GZIP gzip)
configure_file("${_korvex_packaging}/changelog.in" "${_korvex_generated}/changelog" @ONLY)
set(_korvex_manpages korvex-convert.1)
if(KORVEX_BUILD_GUI)
  list(APPEND _korvex_manpages Korvex_fonts.1 Picto2Hex.1)
endif()
set(_korvex_doc_sources "${_korvex_generated}/changelog")
foreach(page IN LISTS _korvex_manpages)
  list(APPEND _korvex_doc_sources "${_korvex_packaging}/${page}")
endforeach()

set(_korvex_doc_files)
foreach(source IN LISTS _korvex_doc_sources)
  if(KORVEX_GZIP)
    get_filename_component(name "${source}" NAME)
    set(file "${_korvex_generated}/${name}.gz")
    add_custom_command(OUTPUT "${file}"
      COMMAND "${KORVEX_GZIP}" -9 -n -c "${source}" > "${file}"
      DEPENDS "${source}" VERBATIM)
  else()
    set(file "${source}")
  endif()
  list(APPEND _korvex_doc_files "${file}")
endforeach()
add_custom_target(korvex_packaging_docs ALL DEPENDS ${_korvex_doc_files})
list(POP_FRONT _korvex_doc_files _korvex_changelog)
install(FILES ${_korvex_doc_files} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${_korvex_packaging}/copyright" "${_korvex_changelog}" DESTINATION "${_korvex_docdir}")

# ---- The page in the browser, zipped beside the package ----
# korvex-web-VERSION.zip: the static site of the web preset (build-web/site/)
# in a folder of that name, for any static web host. The package preset
# turns it on; it needs Debian's emscripten and does not change the package.
option(KORVEX_PACKAGE_WEB "Make korvex-web-VERSION.zip with the package (needs emscripten)" OFF)
if(KORVEX_PACKAGE_WEB)
  set(_korvex_web_name "korvex-web-${PROJECT_VERSION}")
  add_custom_target(korvex_web_zip ALL
    COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs "${CMAKE_COMMAND}" --workflow --preset web
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/${_korvex_web_name}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/build-web/site"
            "${CMAKE_BINARY_DIR}/${_korvex_web_name}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${CMAKE_BINARY_DIR}"
            "${CMAKE_COMMAND}" -E tar cf "${_korvex_web_name}.zip.part" --format=zip "${_korvex_web_name}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${CMAKE_BINARY_DIR}/${_korvex_web_name}.zip.part"
            "${CMAKE_BINARY_DIR}/${_korvex_web_name}.zip"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Making ${_korvex_web_name}.zip"
    # One nested build at a time: the Windows zip builds the site too.
    USES_TERMINAL
    VERBATIM)
endif()

# ---- Debian package (CPack) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVEX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvex converters authors")
set(CPACK_PACKAGE_CONTACT "The Korvex converters authors <korvex-tools@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font and bitmap converters for monochrome graphic LCDs")
set(CPACK_PACKAGE_DESCRIPTION
  "Tools for programmers of microcontroller projects that drive monochrome graphic
LCDs with the Korvex display library: Korvex_fonts rewrites font sources of
GLCD Font Creator into the Korvex font table; Picto2Hex turns BMP and PNG
pictures into byte arrays for mikroPascal, mikroBasic or mikroC.
korvex-convert does both conversions on the command line, for batch work and
build scripts, and more: threshold and dithering for grey pictures, font tables
made from TrueType, OpenType, BDF and PCF fonts (typeface), and arrays and font
tables drawn back as pictures on the terminal or into PNG and PBM files (show).")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# The package installs into /usr (CPack's default for DEB), whatever prefix
# the build was configured for.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The windows draw through Qt's platform plugins, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
