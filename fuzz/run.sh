#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each for SECONDS seconds, one after the
# other:
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET ...]
#
# The targets and their options are those of fuzz/targets.txt (the build
# folder's copy); without TARGET every one runs. Each target reads the seeds
# that the build made (BUILD_DIR/fuzz/seeds/T) and grows its own corpus in
# BUILD_DIR/fuzz/corpus/T. A finding stops the script with a failure; the
# input that caused it is kept in BUILD_DIR/fuzz/findings/ (reproduce it with
# BUILD_DIR/fuzz/fuzz_T FILE).
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
dir="$build/fuzz"
declare -A optionsOf=()
order=()
while read -r name _ options; do
  case "$name" in ''|'#'*) continue ;; esac
  order+=("$name")
  optionsOf[$name]=${options//-dict=/-dict=$dir/}
done <"$dir/targets.txt"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${order[@]}")
mkdir -p "$dir/findings"
for t in "${targets[@]}"; do
  [ -n "${optionsOf[$t]+set}" ] || { echo "fuzz/run.sh: unknown target '$t'" >&2; exit 2; }
  # A slow input counts as a finding: nothing here should take seconds.
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$dir/findings/$t-")
  # shellcheck disable=SC2206 # the options are words without spaces
  options+=(${optionsOf[$t]})
  mkdir -p "$dir/corpus/$t" "$dir/seeds/$t"
  echo "== fuzz_$t, ${seconds} s" >&2
  "$dir/fuzz_$t" "${options[@]}" "$dir/corpus/$t" "$dir/seeds/$t"
done
