#!/usr/bin/env bash
# Writes the generated font sources of tests/data/fonts again (see
# tests/data/fonts/SOURCES.md), with glyphs that FreeType draws from DejaVu
# (fonts-dejavu-core): builds the generator in build/ (the dev preset) and runs
# it. The files are kept in the repository; run this only to change them, and
# update the expectations in tests/data/fonts/README.md and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target korvex-maketestfonts
build/tests/korvex-maketestfonts /usr/share/fonts/truetype/dejavu tests/data/fonts
