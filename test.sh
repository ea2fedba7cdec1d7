#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/need-packages.sh "${KORVEX_BUILD_PACKAGES[@]}" "${KORVEX_RUN_PACKAGES[@]}" "${KORVEX_TEST_PACKAGES[@]}"

cmake --preset ci
cmake --build --preset ci
ctest --preset ci
