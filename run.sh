#!/usr/bin/env bash
# Builds the product and starts one of its programs:
#   ./run.sh                       the font converter Korvex_fonts
#   ./run.sh Picto2Hex             the bitmap converter
#   ./run.sh korvex-convert ARGS   the command line
# The program runs in the caller's working folder, so relative paths name the
# files where the caller stands; the build is found beside this script, in
# build/ (the dev preset), and only the program started is built.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")" && pwd)"

program=Korvex_fonts
if [ $# -gt 0 ]; then
  case "$1" in
    Korvex_fonts|fonts|font) program=Korvex_fonts; shift ;;
    Picto2Hex|bitmap|bitmaps) program=Picto2Hex; shift ;;
    korvex-convert|convert|cli) program=korvex-convert; shift ;;
  esac
fi

(
  cd "$source_dir"
  scripts/need-packages.sh --for build run
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target "$program"
) >&2
exec "$source_dir/build/bin/$program" "$@"
