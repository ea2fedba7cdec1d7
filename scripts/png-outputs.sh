#!/usr/bin/env bash
# Runs korvex-convert's bitmap command on every PNG file of the folders given,
# with each load kind and each way of reducing grey, and keeps each output,
# its messages and its exit status in OUTDIR. Comparing two such folders
# (diff -r) shows whether two builds read PNG files alike.
#   scripts/png-outputs.sh build/bin/korvex-convert /tmp/png-outputs FOLDER...
set -uo pipefail
convert=$(realpath "$1")
out=$2
shift 2
mkdir -p "$out"
for folder in "$@"; do
  set_name=$(basename "$folder")
  for f in "$folder"/*.png; do
    for kind in screen area icon; do
      for reduction in "" "--threshold 128" "--dither floyd-steinberg" "--dither atkinson"; do
        name=${set_name}_$(basename "$f")_${kind}_${reduction// /}
        # shellcheck disable=SC2086
        "$convert" bitmap --$kind --dialect c $reduction "$f" >"$out/$name.out" 2>"$out/$name.err"
        echo "status $?" >>"$out/$name.err"
      done
    done
  done
done
