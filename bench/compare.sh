#!/usr/bin/env bash
# Whole-process comparison of korvex-convert with the tools that users reach
# for to get a C array out of a bitmap: ImageMagick (convert in.bmp out.xbm)
# and netpbm (bmptopnm in.bmp | pbmtoxbm), and for PNG pictures netpbm's
# pngtopnm in.png | pbmtoxbm. Makes its own test pictures, times
# every command with hyperfine in one run per comparison (so the ratios come
# from the same machine state), measures peak memory with GNU time, and writes
# a summary with medians, ratios and the goals.
#
#   bench/compare.sh [--quick] [--no-font] [--png-only] [RESULTS_DIR]
#
# --quick    fewer runs (a rough look)
# --no-font  skip korvex-convert font on a 100 MB font file
# --png-only only the PNG pictures against netpbm
# RESULTS_DIR defaults to build-bench/compare; it gets the pictures, the
# hyperfine JSON files and summary.md. KORVEX_IM_FILES sets how many files the
# ImageMagick loop converts (50, or 10 with --quick).
#
# Installs the Debian packages it needs when they are missing (with sudo when
# you are not root) and builds korvex-convert with the bench preset (Release).
# On a shared or busy machine run it as `nice bench/compare.sh` and read the
# load that the summary records.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

quick=0
font=1
png_only=0
results="$root/build-bench/compare"
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --no-font) font=0 ;;
    --png-only) png_only=1; font=0 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare.sh: unknown option $arg" >&2; exit 2 ;;
    *) results=$(realpath -m "$arg") ;;
  esac
done

# ---- Tools ----
scripts/need-packages.sh cmake ninja-build g++ libbenchmark-dev hyperfine imagemagick netpbm time python3

# Debian's ImageMagick itself; a wrapper earlier in PATH would add its own start-up.
im_convert=/usr/bin/convert
[ -x "$im_convert" ] || im_convert=$(command -v convert)
gnu_time=/usr/bin/time

cmake --preset bench >/dev/null
cmake --build --preset bench --target korvex-convert korvex-benchdata
kc="$root/build-bench/bin/korvex-convert"
gen="$root/build-bench/bin/korvex-benchdata"

# hyperfine runs each command at least 10 times and for at least 3 seconds,
# so the fast commands get many more runs than the slow ones.
if [ $quick -eq 1 ]; then
  one_runs=(--warmup 1 --runs 5)
  batch_runs=(--warmup 0 --runs 1)
  font_runs=(--warmup 0 --runs 1)
  im_files=${KORVEX_IM_FILES:-10}
else
  one_runs=(--warmup 5)
  batch_runs=(--warmup 0 --runs 3)
  font_runs=(--warmup 1 --runs 3)
  im_files=${KORVEX_IM_FILES:-50}
fi

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- Test pictures ----
# 240 x 128 random black-and-white noise: every pixel pure black or pure white,
# so a plain threshold, ImageMagick's bilevel reduction and korvex-convert's
# "only pure white is background" all give the same one-bit picture.
work="$results/work"
rm -rf "$work"
# Results of an earlier run would be summed up as this run's.
rm -f "$results"/*.json "$results"/*.tsv "$results/font-bytes.txt" "$results/summary.md"
mkdir -p "$work/batch-in" "$work/out"
"$gen" bitmap 1 noise "$work/screen1.bmp"
"$gen" bitmap 24 noise "$work/screen24.bmp"
[ $png_only -eq 1 ] || (cd "$work/batch-in" && "$gen" bitmap 1 noise $(seq -f 'screen%04g.bmp' 1 1000))

# The output of every tool must be there, or the timings mean nothing.
fail() { echo "compare.sh: $*" >&2; exit 1; }
check_outputs() {
  local bmp=$1 netpbm=$2 out="$work/out"
  rm -f "$out"/check*
  "$kc" bitmap --screen --output "$out/check.txt" "$bmp" 2>/dev/null || fail "korvex-convert failed on $bmp"
  "$im_convert" "$bmp" "$out/check.xbm" || fail "ImageMagick failed on $bmp"
  sh -c "$netpbm" >"$out/check-netpbm.xbm" || fail "netpbm failed on $bmp"
  grep -q 'array \[3840\]' "$out/check.txt" || fail "no array of 3840 bytes from korvex-convert"
  grep -q '_width 240' "$out/check.xbm" || fail "no XBM from ImageMagick"
  grep -q '_width 240' "$out/check-netpbm.xbm" || fail "no XBM from netpbm"
  # ImageMagick and netpbm agree on the bits (the same first items).
  [ "$(grep -o '0x[0-9a-fA-F]*' "$out/check.xbm" | head -30 | tr a-f A-F)" = \
    "$(grep -o '0x[0-9a-fA-F]*' "$out/check-netpbm.xbm" | head -30 | tr a-f A-F)" ] ||
    fail "ImageMagick and netpbm made different pictures of $bmp"
}

# The same noise as PNG pictures, written by netpbm: a 1-bit greyscale PNG
# (what pnmtopng makes of a black-and-white picture) and an 8-bit RGB one.
bmptopnm -quiet "$work/screen1.bmp" | pnmtopng >"$work/screen1.png" 2>/dev/null
bmptopnm -quiet "$work/screen24.bmp" | pnmtopng -force >"$work/screen24.png" 2>/dev/null
# netpbm's shortest way from each PNG to a one-bit array: pngtopnm gives a PBM
# for the 1-bit greyscale PNG, which pbmtoxbm takes as it is; for RGB it gives
# a PPM, which needs grey and a threshold first, as the 24-bit bitmap does.
netpbm_png1="pngtopnm $work/screen1.png | pbmtoxbm"
netpbm_png24="pngtopnm $work/screen24.png | ppmtopgm | pgmtopbm -threshold | pbmtoxbm"
for depth in 1 24; do
  # korvex-convert gives a PNG the same array as its bitmap, name aside.
  [ "$("$kc" bitmap --screen "$work/screen$depth.png" 2>/dev/null | grep '^ ')" = \
    "$("$kc" bitmap --screen "$work/screen$depth.bmp" 2>/dev/null | grep '^ ')" ] ||
    fail "korvex-convert read screen$depth.png otherwise than screen$depth.bmp"
done
for depth in 1 24; do
  netpbm_png="netpbm_png$depth"
  sh -c "${!netpbm_png}" >"$work/out/check-png$depth.xbm" && grep -q '_width 240' "$work/out/check-png$depth.xbm" ||
    fail "no XBM from netpbm for screen$depth.png"
done

# The tools' own time: hyperfine discards what they print (the arrays were
# checked above) and subtracts the start of the shell that runs each command.
# korvex-convert is one program: the shell hands over to it (exec), as make or
# a build script starts a program. netpbm's pipeline needs its shell, which
# starts both programs and waits for them. korvex-convert with the shell
# waiting for it (one process more, as in an interactive shell) is shown too.
# Written into a file instead, each command also pays the file system for the
# file (on ext4 about half a millisecond here for truncating, writing and
# closing 17 KB, the same for any program); netpbm's pipeline pays it while its
# first process still decodes, so that run is shown apart.
png_file() {
  local depth=$1 netpbm=$2
  hyperfine "${one_runs[@]}" --export-json "$results/png-${depth}bit.json" \
    -n "korvex-convert PNG ${depth}-bit" "exec $kc bitmap --screen $work/screen$depth.png" \
    -n "korvex-convert PNG ${depth}-bit, the shell waiting" "$kc bitmap --screen $work/screen$depth.png" \
    -n "netpbm PNG ${depth}-bit" "$netpbm"
}
png_file 1 "$netpbm_png1"
png_file 24 "$netpbm_png24"
hyperfine "${one_runs[@]}" --export-json "$results/png-1bit-file.json" \
  -n "korvex-convert PNG 1-bit" "exec $kc bitmap --screen $work/screen1.png >$work/out/kp1.txt" \
  -n "netpbm PNG 1-bit" "$netpbm_png1 >$work/out/np1.xbm"

# Peak memory (maximum resident set size, KiB) of a command, its output discarded.
peak() { "$gnu_time" -f '%M' -o "$work/peak.txt" "$@" >/dev/null 2>&1; cat "$work/peak.txt"; }

if [ $png_only -eq 0 ]; then
netpbm1="bmptopnm -quiet $work/screen1.bmp | pbmtoxbm"
# A 24-bit picture is a colour picture to netpbm: grey first, then a plain
# threshold at one half to one bit per pixel, then XBM.
netpbm24="bmptopnm -quiet $work/screen24.bmp | ppmtopgm | pgmtopbm -threshold | pbmtoxbm"
check_outputs "$work/screen1.bmp" "$netpbm1"
check_outputs "$work/screen24.bmp" "$netpbm24"
mkdir -p "$work/out/check-batch"
"$kc" bitmap --screen --output-dir "$work/out/check-batch" "$work/batch-in"/*.bmp 2>/dev/null ||
  fail "korvex-convert failed on the batch"
[ "$(ls "$work/out/check-batch" | wc -l)" -eq 1000 ] || fail "korvex-convert did not write 1000 files"
rm -rf "$work/out/check-batch"

# ---- One file ----
# korvex-convert writing to standard output, redirected to a file by the
# shell, does the same I/O as the netpbm pipeline; with --output it writes the
# file atomically and flushes it to the disk before it reports success, which
# the other tools do not do, so that is timed as a row of its own.
one_file() {
  local depth=$1 netpbm=$2
  local bmp="$work/screen$depth.bmp" out="$work/out"
  hyperfine "${one_runs[@]}" --export-json "$results/one-file-${depth}bpp.json" \
    -n "korvex-convert ${depth}-bit" "$kc bitmap --screen $bmp >$out/k$depth.txt" \
    -n "korvex-convert ${depth}-bit --output" "$kc bitmap --screen --output $out/ko$depth.txt $bmp" \
    -n "netpbm ${depth}-bit" "$netpbm >$out/n$depth.xbm" \
    -n "ImageMagick ${depth}-bit" "$im_convert $bmp $out/m$depth.xbm"
}
one_file 1 "$netpbm1"
one_file 24 "$netpbm24"

# ---- A batch of 1,000 files ----
# One korvex-convert call for all files against a loop of one call (or one
# pipeline) per file. ImageMagick's XBM writer takes long for each file, so its
# loop runs over the first $im_files files only; the summary scales it to
# 1,000 (a loop takes time in proportion to its files).
in="$work/batch-in"
im_in="$work/batch-in-im"
mkdir -p "$im_in"
cp $(ls "$in"/*.bmp | head -n "$im_files") "$im_in"/
bout="$work/batch-out"
# Every file that korvex-convert writes is flushed to the disk; the same call
# into a folder in memory (tmpfs), where flushing costs nothing, shows the
# time that is not the disk's.
memory_dir=""
[ -d /dev/shm ] && [ -w /dev/shm ] && memory_dir=$(mktemp -d /dev/shm/korvex-compare.XXXXXX)
trap 'if [ -n "$memory_dir" ]; then rm -rf "$memory_dir"; fi' EXIT
memory_run=()
[ -n "$memory_dir" ] && memory_run=(-n "korvex-convert, one call, into tmpfs"
  "$kc bitmap --screen --output-dir $memory_dir/k $in/*.bmp")
hyperfine "${batch_runs[@]}" --export-json "$results/batch.json" \
  --prepare "rm -rf $bout ${memory_dir:+$memory_dir/k} && mkdir -p $bout/k $bout/n $bout/m ${memory_dir:+$memory_dir/k}" \
  -n "korvex-convert, one call" "$kc bitmap --screen --output-dir $bout/k $in/*.bmp" \
  "${memory_run[@]}" \
  -n "netpbm, loop" "for f in $in/*.bmp; do n=\${f##*/}; bmptopnm -quiet \$f | pbmtoxbm >$bout/n/\${n%.bmp}.xbm; done" \
  -n "ImageMagick, loop over $im_files files" "for f in $im_in/*.bmp; do n=\${f##*/}; $im_convert \$f $bout/m/\${n%.bmp}.xbm; done"

# ---- Peak memory (maximum resident set size, KiB) ----
{
  echo "korvex-convert 1-bit	$(peak "$kc" bitmap --screen --output "$work/out/p1.txt" "$work/screen1.bmp")"
  echo "korvex-convert 24-bit	$(peak "$kc" bitmap --screen --output "$work/out/p24.txt" "$work/screen24.bmp")"
  echo "korvex-convert batch of 1000	$(peak "$kc" bitmap --screen --output-dir "$work/out" "$in"/*.bmp)"
  echo "bmptopnm 24-bit	$(peak bmptopnm -quiet "$work/screen24.bmp")"
  echo "ImageMagick convert 24-bit	$(peak "$im_convert" "$work/screen24.bmp" "$work/out/p24.xbm")"
} >"$results/peak-memory.tsv"

fi # png_only

# Peak memory of a PNG conversion.
[ $png_only -eq 1 ] && : >"$results/peak-memory.tsv"
{
  echo "korvex-convert PNG 1-bit	$(peak "$kc" bitmap --screen --output "$work/out/pp1.txt" "$work/screen1.png")"
  echo "korvex-convert PNG 24-bit	$(peak "$kc" bitmap --screen --output "$work/out/pp24.txt" "$work/screen24.png")"
  echo "pngtopnm PNG 24-bit	$(peak pngtopnm "$work/screen24.png")"
} >>"$results/peak-memory.tsv"

# ---- A 100 MB font file ----
if [ $font -eq 1 ]; then
  "$gen" font 100 "$work/font100.c"
  hyperfine "${font_runs[@]}" --export-json "$results/font.json" \
    -n "korvex-convert font, 100 MB" "$kc font --output $work/out/font100.c $work/font100.c"
  echo "korvex-convert font 100 MB	$(peak "$kc" font --output "$work/out/font100.c" "$work/font100.c")" \
    >>"$results/peak-memory.tsv"
  stat -c '%s' "$work/font100.c" >"$results/font-bytes.txt"
  rm -f "$work/font100.c" "$work/out/font100.c"
fi

# ---- Summary ----
{
  echo "cpu	$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
  echo "cores	$(nproc)"
  echo "load at start	$load_at_start"
  echo "load at end	$(cut -d' ' -f1-3 /proc/loadavg)"
  echo "date	$(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "hyperfine	$(hyperfine --version)"
  echo "imagemagick	$("$im_convert" -version | head -1)"
  echo "netpbm	$(dpkg-query -W -f='${Version}' netpbm)"
} >"$results/machine.tsv"

python3 - "$results" <<'PY'
import json, os, sys
res = sys.argv[1]

def medians(name):
    path = os.path.join(res, name)
    if not os.path.exists(path):
        return {}
    return {r["command"]: r["median"] for r in json.load(open(path))["results"]}

# Processor time (user and system, means): less swayed by other work on a
# busy machine than the wall-clock medians.
def cpu(name):
    path = os.path.join(res, name)
    if not os.path.exists(path):
        return {}
    return {r["command"]: r["user"] + r["system"] for r in json.load(open(path))["results"]}

def ms(s): return f"{s * 1000:.1f} ms" if s < 10 else f"{s:.2f} s"

lines = ["# korvex-convert against ImageMagick and netpbm", ""]
machine = dict(l.rstrip("\n").split("\t", 1) for l in open(os.path.join(res, "machine.tsv")))
lines += [f"- {k}: {v}" for k, v in machine.items()] + [""]
verdicts = []

for depth in (1, 24):
    m = medians(f"png-{depth}bit.json")
    p = cpu(f"png-{depth}bit.json")
    if m:
        k, n = m[f"korvex-convert PNG {depth}-bit"], m[f"netpbm PNG {depth}-bit"]
        kp, np_ = p[f"korvex-convert PNG {depth}-bit"], p[f"netpbm PNG {depth}-bit"]
        kind = "1-bit greyscale" if depth == 1 else "8-bit RGB"
        lines += [f"## One {kind} 240 x 128 PNG", "",
                  "| command | median | ratio to korvex-convert | processor time | ratio |", "|---|---|---|---|---|"]
        lines += [f"| {c} | {ms(t)} | {t / k:.1f} | {ms(p[c])} | {p[c] / kp:.1f} |" for c, t in m.items()] + [""]
        verdicts.append(f"one {kind} PNG: {n / k:.1f} x faster than netpbm (goal 2): "
                        f"{'met' if n / k >= 2 else 'MISSED'} (processor time: {np_ / kp:.1f} x)")
        w = m[f"korvex-convert PNG {depth}-bit, the shell waiting"]
        verdicts.append(f"one {kind} PNG with the shell waiting for korvex-convert: {n / w:.1f} x faster than netpbm")
m = medians("png-1bit-file.json")
if m:
    k, n = m["korvex-convert PNG 1-bit"], m["netpbm PNG 1-bit"]
    lines += ["## The same 1-bit PNG, each array written into a file on the results' disk", "",
              "| command | median | ratio to korvex-convert |", "|---|---|---|"]
    lines += [f"| {c} | {ms(t)} | {t / k:.1f} |" for c, t in m.items()] + [""]
    verdicts.append(f"one 1-bit greyscale PNG into a file: {n / k:.1f} x faster than netpbm (shown, not a goal)")

for depth in (1, 24):
    m = medians(f"one-file-{depth}bpp.json")
    p = cpu(f"one-file-{depth}bpp.json")
    if not m:
        continue
    k = m[f"korvex-convert {depth}-bit"]
    kp = p[f"korvex-convert {depth}-bit"]
    lines += [f"## One {depth}-bit 240 x 128 file", "",
              "| command | median | ratio to korvex-convert | processor time | ratio |", "|---|---|---|---|---|"]
    lines += [f"| {c} | {ms(t)} | {t / k:.1f} | {ms(p[c])} | {p[c] / kp:.1f} |" for c, t in m.items()] + [""]
    n, i = m[f"netpbm {depth}-bit"] / k, m[f"ImageMagick {depth}-bit"] / k
    np_, ip = p[f"netpbm {depth}-bit"] / kp, p[f"ImageMagick {depth}-bit"] / kp
    verdicts.append(f"one {depth}-bit file: {n:.1f} x faster than netpbm (goal 2): {'met' if n >= 2 else 'MISSED'}"
                    f" (processor time: {np_:.1f} x)")
    verdicts.append(f"one {depth}-bit file: {i:.1f} x faster than ImageMagick (goal 50): {'met' if i >= 50 else 'MISSED'}"
                    f" (processor time: {ip:.1f} x)")
    o = m[f"korvex-convert {depth}-bit --output"]
    verdicts.append(f"one {depth}-bit file with --output (flushed to disk): {m[f'netpbm {depth}-bit'] / o:.1f} x faster"
                    f" than netpbm, {m[f'ImageMagick {depth}-bit'] / o:.1f} x faster than ImageMagick")

m = medians("batch.json")
k = m.get("korvex-convert, one call", 0)
if k:
    lines += ["## A batch of 1,000 one-bit files", "",
              "| command | median | for 1,000 files | ratio to korvex-convert |", "|---|---|---|---|"]
    for c, t in m.items():
        # "..., loop over N files": scaled to 1,000 files.
        files = int(c.split(" over ")[1].split()[0]) if " over " in c else 1000
        lines.append(f"| {c} | {ms(t)} | {ms(t * 1000 / files)} | {t * 1000 / files / k:.1f} |")
    lines.append("")
    verdicts.append(f"batch of 1,000 files: {ms(k)} (goal under 300 ms): {'met' if k < 0.3 else 'MISSED'}")
t = m.get("korvex-convert, one call, into tmpfs")
if t is not None:
    verdicts.append(f"batch of 1,000 files into tmpfs, without the disk: {ms(t)} (goal under 300 ms): "
                    f"{'met' if t < 0.3 else 'MISSED'}")

lines += ["## Peak memory (maximum resident set size)", "", "| command | KiB |", "|---|---|"]
peaks = dict(l.rstrip("\n").split("\t") for l in open(os.path.join(res, "peak-memory.tsv")))
lines += [f"| {c} | {v} |" for c, v in peaks.items()] + [""]
for c in ("korvex-convert 1-bit", "korvex-convert 24-bit", "korvex-convert PNG 24-bit"):
    if c not in peaks:
        continue
    v = int(peaks[c])
    verdicts.append(f"peak memory, {c}: {v / 1024:.1f} MiB (goal under 8 MiB): {'met' if v < 8192 else 'MISSED'}")

f = medians("font.json")
if f:
    t = f["korvex-convert font, 100 MB"]
    size = int(open(os.path.join(res, "font-bytes.txt")).read())
    lines += ["## korvex-convert font on a 100 MB font file", "",
              f"median {ms(t)}, {size / t / 1e6:.0f} MB/s for {size} bytes", ""]
    verdicts.append(f"100 MB font file: {size / t / 1e6:.0f} MB/s (goal 50 MB/s): {'met' if size / t >= 50e6 else 'MISSED'}")

lines += ["## Goals", ""] + [f"- {v}" for v in verdicts]
text = "\n".join(lines) + "\n"
open(os.path.join(res, "summary.md"), "w").write(text)
print(text)
PY
