# The Debian packages each task needs; sourced by run.sh and test.sh.
KORVEX_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libspng-dev pkg-config)
KORVEX_RUN_PACKAGES=(qt6-qpa-plugins fonts-dejavu-core)
KORVEX_TEST_PACKAGES=(clang libclang-rt-14-dev)
