#!/usr/bin/env bash
# Makes the README's screenshots of both windows again, framed by openbox on
# Xvfb: Picto2Hex with a photo dithered and fitted, its choices panel beside
# the original's area, and Korvex_fonts after Convert with its table pane.
# The windows are driven by the end-to-end test (its screenshots function).
#
#     scripts/make-screenshots.sh [BUILD_DIR] [FOLDER]   # build-ci, docs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-ci}
folder=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
test_program=$build/tests/tst_windowsendtoend
[ -x "$test_program" ] || { echo "make-screenshots: build $test_program first" >&2; exit 1; }

work=$(mktemp -d)
. scripts/xvfb-session.sh
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session "$work"

KORVEX_SCREENSHOT_DIR=$folder QT_QPA_PLATFORM=xcb "$test_program" screenshots
# Fewer colours, so that the pictures stay small in the repository.
for shot in picto2hex korvex_fonts; do
  convert "$folder/$shot.png" -colors 64 "PNG8:$folder/$shot.png"
done
echo "make-screenshots: $folder/picto2hex.png and $folder/korvex_fonts.png"
