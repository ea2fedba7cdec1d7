#!/usr/bin/env bash
# What the fuzz corpora reach in the sources: runs every input of each
# target's corpus and seeds once through a build with source coverage and
# prints the lines, branches and functions of the cores that they reached.
#
#   cmake --preset fuzz-coverage && cmake --build --preset fuzz-coverage
#   fuzz/coverage.sh build-fuzz build-fuzzcov [bitmap|font|settings|packed|show|typeface|png ...]
#
# The first folder is the fuzz build whose corpora (fuzz/corpus/T) and seeds
# (fuzz/seeds/T) are measured; the report of each target and of all together
# is written into the second folder's fuzz/coverage/.
set -euo pipefail
fuzz_build=${1:?usage: fuzz/coverage.sh FUZZ_BUILD COVERAGE_BUILD [TARGET...]}
cov_build=${2:?usage: fuzz/coverage.sh FUZZ_BUILD COVERAGE_BUILD [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bitmap font settings packed show typeface png)

tool() { command -v "$1" || command -v "$1-14" || { echo "fuzz/coverage.sh: $1 is missing (Debian's llvm)" >&2; exit 2; }; }
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

out="$cov_build/fuzz/coverage"
rm -rf "$out"
mkdir -p "$out"
# Only the cores: not the targets themselves, not the system's headers.
ignore='(/usr/|/fuzz/|/tests/|/bench/)'
objects=()
for t in "${targets[@]}"; do
  bin="$cov_build/fuzz/fuzz_$t"
  dirs=()
  for d in "$fuzz_build/fuzz/corpus/$t" "$fuzz_build/fuzz/seeds/$t"; do
    [ -d "$d" ] && dirs+=("$d")
  done
  echo "== fuzz_$t: $(find "${dirs[@]}" -type f | wc -l) inputs" >&2
  LLVM_PROFILE_FILE="$out/$t-%p.profraw" "$bin" -runs=0 "${dirs[@]}" >"$out/$t.log" 2>&1
  "$profdata" merge -sparse "$out/$t"-*.profraw -o "$out/$t.profdata"
  "$cov" report "$bin" -instr-profile="$out/$t.profdata" -ignore-filename-regex="$ignore" >"$out/$t.txt"
  echo "-- fuzz_$t" && cat "$out/$t.txt"
  objects+=(-object "$bin")
done

# All targets together: each core file as reached by any of them.
"$profdata" merge -sparse "$out"/*.profdata -o "$out/all.profdata"
"$cov" report "${objects[@]:1}" -instr-profile="$out/all.profdata" -ignore-filename-regex="$ignore" >"$out/all.txt"
echo "-- all targets together" && cat "$out/all.txt"
