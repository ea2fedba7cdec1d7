#!/usr/bin/env bash
# Runs korvex-convert on every file of the test data (tests/data) with every
# option that changes its output, draws every array text and font table it
# wrote back with show, and keeps each output and its messages in OUTDIR. Comparing two
# such folders (diff -r) shows whether a change altered any byte.
#   scripts/fixture-outputs.sh build/bin/korvex-convert /tmp/outputs-before
set -uo pipefail
convert=$(realpath "$1")
out=$2
fixtures=${3:-$(dirname "$0")/../tests/data}
mkdir -p "$out"
# The dialects as the program's own usage names them ("[--dialect pascal|basic|c]").
dialects=$("$convert" bitmap --help | sed -n 's/.*\[--dialect \([^]]*\)\].*/\1/p' | tr '|' ' ')
if [ -z "$dialects" ]; then
  echo "$0: korvex-convert bitmap --help names no --dialect values" >&2
  exit 1
fi
for f in "$fixtures"/fonts/*; do
  case "$f" in *.md|*.tsv|*.txt) continue ;; esac
  for offset in 32 65 128; do
    name=font_$(basename "$f")_$offset
    "$convert" font --offset "$offset" "$f" >"$out/$name.out" 2>"$out/$name.err"
    echo "status $?" >>"$out/$name.err"
  done
done
for f in "$fixtures"/bmp/*.bmp; do
  for kind in screen area icon; do
    for dialect in $dialects; do
      for extra in "" --packed --invert "--packed --invert"; do
        name=bmp_$(basename "$f")_${kind}_${dialect}_${extra// /}
        # shellcheck disable=SC2086
        "$convert" bitmap --$kind --dialect $dialect $extra "$f" >"$out/$name.out" 2>"$out/$name.err"
        echo "status $?" >>"$out/$name.err"
      done
    done
  done
done
# The PNG files, valid and damaged, with each kind and each way of reducing grey.
"$(dirname "$0")/png-outputs.sh" "$convert" "$out" "$fixtures"/png/valid "$fixtures"/png/damaged
# Each array text and font table written above, drawn back by show (the
# terminal's half blocks and the message line).
for f in "$out"/bmp_*.out "$out"/valid_*.out "$out"/font_*.out; do
  [ -s "$f" ] || continue
  name=show_$(basename "$f" .out)
  "$convert" show "$f" >"$out/$name.out" 2>"$out/$name.err"
  echo "status $?" >>"$out/$name.err"
done
