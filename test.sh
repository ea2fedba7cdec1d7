#!/usr/bin/env bash
# Builds everything and runs every test, in seven rounds:
#   1. the CI build (warnings are errors) and all its tests, in build-ci/,
#      and the command-line examples of the README and the manual pages
#      (scripts/check-examples.sh);
#   2. both windows under Xvfb and openbox: where they open and what they
#      store over three starts (tests/desktop/window_position.sh), and what
#      they save against korvex-convert (tst_windowsendtoend);
#   3. all tests again, built with AddressSanitizer and UndefinedBehavior-
#      Sanitizer, in build-asan/;
#   4. the Debian package, in build-package/, unpacked and checked
#      (scripts/check-package.sh);
#   5. the page in the browser, in build-web/ (Emscripten): its API under Node
#      against korvex-convert, then the page in headless chromium
#      (tests/web/); KORVEX_WEB_TEST_DATA names another data folder;
#   6. korvex-convert.exe, cross-built with MinGW-w64 in build-windows/, run
#      under Wine against the Linux build's korvex-convert on a table of
#      command lines (tests/windows/run-wine-tests.py), and the examples of
#      the Windows zip's README under Wine's cmd (scripts/check-examples.sh);
#   7. the libFuzzer targets (clang), in build-fuzz/, each for 30 seconds on its
#      corpus (10 seconds in CI, which replays every seed and finding kept in
#      fuzz/seeds/; the long runs are recorded in docs/robustness.md); set
#      KORVEX_FUZZ_SECONDS for longer runs (0 skips them).
set -euo pipefail
cd "$(dirname "$0")"
scripts/need-packages.sh --for build run test package web windows

echo "==== Build and tests ($SECONDS s)" >&2
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
scripts/check-examples.sh build-ci/bin
echo "==== Both windows under Xvfb and openbox ($SECONDS s)" >&2
tests/desktop/window_position.sh build-ci/bin build-ci/tests/tst_windowsendtoend

echo "==== All tests with AddressSanitizer and UndefinedBehaviorSanitizer ($SECONDS s)" >&2
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

echo "==== Debian package ($SECONDS s)" >&2
scripts/check-package.sh build-ci/bin

echo "==== The page in the browser ($SECONDS s)" >&2
cmake --workflow --preset web
web_data=${KORVEX_WEB_TEST_DATA:-tests/data}
node --no-experimental-fetch tests/web/api_table.js build-web/site build-ci/bin/korvex-convert "$web_data"
node --no-experimental-fetch tests/web/typeface_table.js build-web/site build-ci/bin/korvex-convert
tests/web/browser_test.py build-web/site build-ci/bin/korvex-convert "$web_data"

echo "==== korvex-convert.exe under Wine ($SECONDS s)" >&2
cmake --workflow --preset windows
tests/windows/run-wine-tests.py build-ci/bin/korvex-convert build-windows/bin/korvex-convert.exe \
  "${KORVEX_WINE_TEST_DATA:-tests/data}" build-windows/wine-tests
WINEPREFIX=$PWD/build-windows/wine-tests/wineprefix scripts/check-examples.sh --wine build-windows/bin

echo "==== Fuzz targets ($SECONDS s)" >&2
cmake --preset fuzz
cmake --build --preset fuzz
if [ "${CI:-}" = true ]; then fuzz_default=10; else fuzz_default=30; fi
fuzz_seconds=${KORVEX_FUZZ_SECONDS:-$fuzz_default}
if [ "$fuzz_seconds" -gt 0 ]; then
  fuzz/run.sh build-fuzz "$fuzz_seconds"
fi
echo "==== Done ($SECONDS s)" >&2
