# The Debian packages each task needs; sourced by run.sh and test.sh.
KORVEX_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libstb-dev libfreetype-dev)
KORVEX_RUN_PACKAGES=(qt6-qpa-plugins fonts-dejavu-core)
KORVEX_TEST_PACKAGES=(libspng-dev clang libclang-rt-14-dev xvfb openbox xdotool x11-utils)
# Making and checking the Debian package (scripts/check-package.sh).
KORVEX_PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream man-db)
# Cross-building korvex-convert.exe and testing it under Wine.
KORVEX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 python3 unzip)
