# The Debian packages each task needs; sourced by run.sh and test.sh, and
# installed by task with scripts/need-packages.sh --for TASK.
KORVEX_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libstb-dev libfreetype-dev)
KORVEX_RUN_PACKAGES=(qt6-qpa-plugins fonts-dejavu-core)
# The tests, the windows under a window manager, the fuzz targets, and the
# examples of the README and the manual pages (scripts/check-examples.sh);
# the typeface tests draw the fonts of fonts-dejavu-core, fonts-liberation2,
# fonts-noto-mono, fonts-terminus and xfonts-base.
KORVEX_TEST_PACKAGES=(libspng-dev clang libclang-rt-14-dev xvfb openbox xdotool x11-utils python3 imagemagick xfonts-base
  fonts-liberation2 fonts-noto-mono fonts-terminus)
# Making the Debian package (CPack runs file and dpkg-shlibdeps) and checking
# it (scripts/check-package.sh).
KORVEX_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream man-db)
# The page in the browser: building it (also for the zip beside the package)
# and testing it under Node and in chromium; patch applies Debian's patches to
# the FreeType source (third_party/freetype) that it builds; its typeface table
# also draws the test task's fonts and a .fon of fonts-wine, and refuses a
# Type 1 font of fonts-urw-base35; zopfli compresses the WebAssembly that
# the page's scripts carry (web/pack.js).
KORVEX_WEB_PACKAGES=(emscripten nodejs zopfli chromium chromium-driver python3-selenium patch fonts-wine fonts-urw-base35)
# Cross-building korvex-convert.exe (with FreeType from third_party/freetype,
# patched with patch) and testing it under Wine; typeface is compared on the
# .fon fonts of fonts-wine too.
KORVEX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 python3 unzip patch fonts-wine)
