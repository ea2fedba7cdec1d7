#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each for SECONDS seconds, one after the
# other:
#
#   fuzz/run.sh BUILD_DIR SECONDS [bitmap|font|settings|packed|show|typeface|png ...]
#
# Each target reads the seeds that the build made (BUILD_DIR/fuzz/seeds/T)
# and grows its own corpus in BUILD_DIR/fuzz/corpus/T. A finding stops the
# script with a failure; the input that caused it is kept in
# BUILD_DIR/fuzz/findings/ (reproduce it with BUILD_DIR/fuzz/fuzz_T FILE).
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bitmap font settings packed show typeface png)
dir="$build/fuzz"
mkdir -p "$dir/findings"
for t in "${targets[@]}"; do
  # A slow input counts as a finding: nothing here should take seconds.
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$dir/findings/$t-")
  case "$t" in
    bitmap) options+=(-dict="$dir/bitmap.dict") ;;
    font) options+=(-dict="$dir/font.dict") ;;
    packed) options+=(-max_len=3840) ;;
    typeface) options+=(-dict="$dir/typeface.dict") ;;
    png) options+=(-dict="$dir/png.dict") ;;
    settings) ;;
    show) options+=(-dict="$dir/show.dict" -max_len=65536) ;;
    *) echo "fuzz/run.sh: unknown target '$t'" >&2; exit 2 ;;
  esac
  mkdir -p "$dir/corpus/$t"
  echo "== fuzz_$t, ${seconds} s" >&2
  "$dir/fuzz_$t" "${options[@]}" "$dir/corpus/$t" "$dir/seeds/$t"
done
