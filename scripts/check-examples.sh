#!/usr/bin/env bash
# Runs every command-line example of README.md and of the manual pages
# (packaging/*.1) as written and compares what it prints with what the
# example shows:
#   scripts/check-examples.sh BIN_DIR
# or every example of the Windows zip's README (packaging/windows/README.txt)
# with korvex-convert.exe under Wine's cmd:
#   scripts/check-examples.sh --wine WINDOWS_BIN_DIR
# (Wine runs in $WINEPREFIX, by default build-windows/wine-tests/wineprefix,
# the prefix of the Wine round, made by wineboot when missing).
#
# In the Windows README an example is a line that begins with "> " in an
# indented block, what cmd runs; the lines under it, up to the next example
# or the end of the block, are what it prints. The scratch folder holds the
# files that its examples name and convert-all.bat.
#
# An example is a line that begins with "$ " in an indented block of the
# README or between .nf and .fi in a manual page (a line ending in "\" goes
# on in the next); the lines under it, up to the next example or the end of
# the block, are what it prints, standard output and error together. An
# example that shows nothing must print nothing and end with status 0.
# The examples of one document run one after another, with BIN_DIR first on
# the PATH, in a scratch folder that holds the test data (tests/data) and
# the files the examples name (made below), so that one example may use
# what an earlier one wrote. Blanks at the ends of lines are not compared
# (a drawing on the terminal fills its last cells with them).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/check-examples.sh BIN_DIR | --wine WINDOWS_BIN_DIR"
wine_bin=
if [ "${1:-}" = --wine ]; then
  wine_bin=$(realpath "${2:?$usage}")
  [ -f "$wine_bin/korvex-convert.exe" ] || { echo "check-examples: no $wine_bin/korvex-convert.exe" >&2; exit 1; }
else
  bin=$(realpath "${1:?$usage}")
  [ -x "$bin/korvex-convert" ] || { echo "check-examples: no $bin/korvex-convert" >&2; exit 1; }
fi
data=$PWD/tests/data
scratch_root=$(mktemp -d)
trap 'rm -rf "$scratch_root"' EXIT

# The files the examples name, made from the test data.
make_scratch() {
  local dir=$1
  mkdir -p "$dir/docs" "$dir/pictures"
  cp "$data"/bmp/*.bmp "$dir/"
  cp "$data/fonts/01_mC_Tiny3x5.c" "$dir/Tiny3x5.c"
  cp "$data/fonts/22_mC_LiberationSans11x14_progmem.h" "$dir/Liberation_Sans11x14.h"
  cp "$data/fonts/refused_commentline.mpas" "$dir/Digits3x8.mpas"
  cp "$data/bmp/size_7x5_arrow_1bpp.bmp" "$dir/arrow.bmp"
  cp "$data/gif/valid/zero-delays.gif" "$dir/"
  # Two pictures named in Cyrillic ("photo" and "file").
  cp "$data/bmp/size_8x8_frame_1bpp.bmp" "$dir/фото.bmp"
  cp "$data/bmp/size_8x8_frame_1bpp.bmp" "$dir/файл.bmp"
  cp "$data/bmp/size_128x64_shapes_1bpp.bmp" "$data/bmp/size_102x64_text_1bpp.bmp" "$dir/pictures/"
  convert "$data/bmp/size_7x5_arrow_1bpp.bmp" "$dir/arrow.png"
  convert "$data/bmp/size_128x128_aatext_8bpp.bmp" -resize '128x64!' "$dir/photo.png"
  convert "$data/bmp/size_128x128_aatext_8bpp.bmp" "$dir/photo.jpg"
  # A triangle pointing up, and a large icon, to turn and fit.
  convert -size 8x8 xc:white -fill black -draw "polygon 0,7 7,7 4,0" "$dir/tri.png"
  convert "$data/bmp/size_128x128_aatext_8bpp.bmp" -resize '256x256!' "$dir/user-trash.png"
  # A converted font table.
  "$bin/korvex-convert" font --quiet --offset 32 --output "$dir/tiny.c" "$data/fonts/01_mC_Tiny3x5.c"
  cp "$dir/tiny.c" "$dir/font.c"
  "$bin/korvex-convert" font --quiet --offset 46 --output "$dir/digits.c" "$data/fonts/22_mC_LiberationSans11x14_progmem.h"
  # A JPEG picture under a bitmap's name.
  cp "$dir/photo.jpg" "$dir/photo.bmp"
  # A bitmap whose headers call for 1000 x 1000 pixels of 24 bits, cut off
  # after 354 bytes.
  python3 - "$dir/cut.bmp" <<'EOF'
import struct, sys
pixels = 1000 * 1000 * 3
header = b"BM" + struct.pack("<IHHI", 54 + pixels, 0, 0, 54)
header += struct.pack("<IiiHHIIiiII", 40, 1000, 1000, 1, 24, 0, pixels, 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as f:
    f.write(header + bytes(300))
EOF
}

# The files that the examples of the Windows README name.
make_windows_scratch() {
  local dir=$1
  mkdir -p "$dir/pictures"
  cp "$data/bmp/size_128x64_shapes_1bpp.bmp" "$dir/logo.bmp"
  cp "$data/bmp/size_7x5_arrow_1bpp.bmp" "$dir/arrow.bmp"
  cp "$data/gif/valid/zero-delays.gif" "$dir/"
  cp "$data/fonts/01_mC_Tiny3x5.c" "$dir/MyFont.c"
  cp "$data/bmp/size_128x64_shapes_1bpp.bmp" "$dir/pictures/shapes.bmp"
  cp "$data/bmp/size_102x64_text_1bpp.bmp" "$dir/pictures/title.bmp"
  cp packaging/windows/convert-all.bat "$dir/"
}

# Prints the examples of a document as records: the command, a line holding
# only the unit separator, what it shows, and a line holding only the record
# separator.
extract() {
  python3 - "$1" <<'EOF'
import re, sys
path = sys.argv[1]
lines = open(path, encoding="utf-8").read().replace("\r\n", "\n").split("\n")
manual = path.endswith(".1")
# The Windows README: "> " is cmd's prompt, in a block indented by 2.
prompt, least_indent = ("> ", 2) if path.endswith(".txt") else ("$ ", 4)


def unescape(text):
    """A manual page's line as it reads: \\- a hyphen, \\e a backslash."""
    return text.replace("\\-", "-").replace("\\e", "\\")


examples = []
in_block = not manual
i = 0
while i < len(lines):
    line = lines[i]
    if manual:
        if line.startswith(".nf"):
            in_block = True
        elif line.startswith(".fi"):
            in_block = False
        line = unescape(line)
    m = re.match(r"^( *)" + re.escape(prompt) + "(.*)$", line) if in_block else None
    if not m or (not manual and len(m.group(1)) < least_indent):
        i += 1
        continue
    indent = len(m.group(1))
    command = m.group(2)
    # A line ending in "\\" or in a pipe goes on in the next.
    while (command.endswith("\\") or command.endswith("|")) and i + 1 < len(lines):
        i += 1
        nxt = unescape(lines[i]) if manual else lines[i]
        command = (command[:-1] if command.endswith("\\") else command) + " " + nxt.strip()
    shown = []
    i += 1
    while i < len(lines):
        nxt = lines[i]
        if manual:
            if nxt.startswith("."):
                break
            nxt = unescape(nxt)
        elif nxt.strip() == "" or not nxt.startswith(" " * indent):
            break
        if re.match(r"^ *" + re.escape(prompt), nxt):
            break
        shown.append(nxt[indent:] if not manual else nxt)
        i += 1
    examples.append((command, shown))
for command, shown in examples:
    sys.stdout.write(command + "\n\x1f\n" + "".join(s + "\n" for s in shown) + "\x1e\n")
EOF
}

# Runs one example in the current folder, standard output and error together,
# blanks at the ends of lines left out; its status is the example's.
run_example() {
  PATH="$bin:$PATH" COLUMNS=80 bash -c "$1" 2>&1 </dev/null | sed 's/ *$//'
  return "${PIPESTATUS[0]}"
}

if [ -n "$wine_bin" ]; then
  export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine-tests/wineprefix} WINEDEBUG=-all LANG=C.UTF-8 \
    WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH="Z:${wine_bin//\//\\}"
  mkdir -p "$WINEPREFIX"
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  # One wineserver for all the examples, and the services that Wine starts
  # with it started now, holding no pipe of an example open.
  # A server still running (wineboot's, or the last round's) would make
  # "wineserver -p" fail and leave one that ends and starts again every few
  # seconds; so it is let end first.
  timeout 60 wineserver -w >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit >/dev/null 2>&1
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch_root"' EXIT
  # Each example runs as the one command of a batch file, so that cmd reads
  # it as typed, quotes and all.
  run_example() {
    printf '@echo off\r\n%s\r\n' "$1" >"$scratch_root/example.bat"
    COLUMNS=80 wine cmd /c "Z:${scratch_root//\//\\}\\example.bat" 2>&1 </dev/null | tr -d '\r' | sed 's/ *$//'
    return "${PIPESTATUS[0]}"
  }
  docs=(packaging/windows/README.txt)
else
  docs=(README.md packaging/*.1)
fi

failures=0
count=0
for doc in "${docs[@]}"; do
  scratch="$scratch_root/$(basename "$doc")"
  if [ -n "$wine_bin" ]; then make_windows_scratch "$scratch"; else make_scratch "$scratch"; fi
  while IFS= read -r -d $'\x1e' record; do
    record=${record#$'\n'}
    [ -n "$record" ] || continue
    command=${record%%$'\n\x1f\n'*}
    shown=$(printf '%s' "${record#*$'\n\x1f\n'}" | sed 's/ *$//')
    count=$((count + 1))
    status=0
    got=$(cd "$scratch" && run_example "$command") || status=$?
    if [ "$got" != "$shown" ] || { [ -z "$shown" ] && [ "$status" -ne 0 ]; }; then
      failures=$((failures + 1))
      echo "check-examples: $doc: \$ $command" >&2
      echo "  status $status; shown:" >&2
      printf '%s\n' "$shown" | sed 's/^/  | /' >&2
      echo "  printed:" >&2
      printf '%s\n' "$got" | sed 's/^/  | /' >&2
    fi
  done < <(extract "$doc")
done
echo "check-examples: $count examples, $failures failed" >&2
[ "$failures" -eq 0 ]
