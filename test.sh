#!/usr/bin/env bash
# Builds everything and runs every test, in five rounds:
#   1. the CI build (warnings are errors) and all its tests, in build/;
#   2. both windows under Xvfb and openbox: where they open and what they
#      store over three starts (tests/desktop/window_position.sh);
#   3. all tests again, built with AddressSanitizer and UndefinedBehavior-
#      Sanitizer, in build-asan/;
#   4. the Debian package, in build-package/, unpacked and checked
#      (scripts/check-package.sh);
#   5. korvex-convert.exe, cross-built with MinGW-w64 in build-windows/, run
#      under Wine against the Linux build's korvex-convert on a table of
#      command lines (tests/windows/run-wine-tests.py);
#   6. the libFuzzer targets (clang), in build-fuzz/, each for a minute on its
#      corpus; set KORVEX_FUZZ_SECONDS for longer runs (0 skips them).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/need-packages.sh "${KORVEX_BUILD_PACKAGES[@]}" "${KORVEX_RUN_PACKAGES[@]}" "${KORVEX_TEST_PACKAGES[@]}" "${KORVEX_PACKAGE_PACKAGES[@]}" "${KORVEX_WINDOWS_PACKAGES[@]}"

echo "==== Build and tests ($SECONDS s)" >&2
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
echo "==== Both windows under Xvfb and openbox ($SECONDS s)" >&2
tests/desktop/window_position.sh build/bin

echo "==== All tests with AddressSanitizer and UndefinedBehaviorSanitizer ($SECONDS s)" >&2
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

echo "==== Debian package ($SECONDS s)" >&2
scripts/check-package.sh build/bin

echo "==== korvex-convert.exe under Wine ($SECONDS s)" >&2
cmake --workflow --preset windows
tests/windows/run-wine-tests.py build/bin/korvex-convert build-windows/bin/korvex-convert.exe \
  "${KORVEX_WINE_TEST_DATA:-tests/data}" build-windows/wine-tests

echo "==== Fuzz targets ($SECONDS s)" >&2
cmake --preset fuzz
cmake --build --preset fuzz
fuzz_seconds=${KORVEX_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  fuzz/run.sh build-fuzz "$fuzz_seconds"
fi
echo "==== Done ($SECONDS s)" >&2
