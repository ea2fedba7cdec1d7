#!/usr/bin/env bash
# Builds the Debian package and checks what a user gets from it:
#   scripts/check-package.sh [REFERENCE_BIN_DIR]
#
# 1. `cmake --workflow --preset package` makes build-package/korvex-tools_<version>_amd64.deb,
#    named after the CMake project version, with dependencies found by
#    dpkg-shlibdeps; lintian finds no error in it. Beside it korvex-web-<version>.zip
#    holds the page in the browser (index.html, korvex.js, page.js, page.css),
#    and korvex-convert-<version>-windows-x86_64.zip the Windows program, its
#    typeface helper, its README and example, and the page in page/.
# 2. The package is unpacked into a temporary root (dpkg-deb -x). From there:
#    korvex-convert shows the project version and converts a font source and a
#    picture of the test data, draws the picture's array into a PNG with show and
#    reads that PNG back into the same array, and makes a
#    font table from DejaVu Sans Mono with typeface (FreeType), each byte for
#    byte as the programs in REFERENCE_BIN_DIR do, when given; both windows
#    start on the offscreen platform and run until they are stopped, without a
#    word on standard error.
# 3. The desktop entries, their icons, the AppStream metainfo and a manual page
#    for each program are in place and pass desktop-file-validate,
#    appstreamcli validate and man's warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
reference_bin=${1:-}
fixtures=tests/data

fail() { echo "check-package: $*" >&2; exit 1; }

cmake --workflow --preset package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build-package/CMakeCache.txt"
deb="build-package/korvex-tools_${version}_amd64.deb"
[ -f "$deb" ] || fail "$deb was not made"

web_zip="build-package/korvex-web-${version}.zip"
[ -f "$web_zip" ] || fail "$web_zip was not made"
web_files=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$web_zip")
for file in index.html korvex.js korvex-typeface.js page.js page.css; do
  grep -qx "korvex-web-${version}/$file" <<<"$web_files" || fail "$web_zip lacks korvex-web-${version}/$file"
done

# The Windows release beside it: the program and its typeface helper, its
# README, the example and the page.
zip="build-package/korvex-convert-${version}-windows-x86_64.zip"
[ -f "$zip" ] || fail "$zip was not made"
zip_expected="README.txt convert-all.bat korvex-convert-typeface.exe korvex-convert.exe page/ page/index.html \
page/korvex-typeface.js page/korvex.js page/page.css page/page.js "
[ "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "$zip_expected" ] ||
  fail "$zip does not hold exactly: $zip_expected"
unzip -p "$zip" README.txt | grep -q "The FreeType Project" || fail "$zip's README lacks the FreeType credit"

echo "---- $deb" >&2
dpkg-deb --info "$deb" >&2
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libqt6widgets6; do # found by dpkg-shlibdeps
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

echo "---- lintian" >&2
lintian --fail-on error --info "$deb" >&2 || fail "lintian found errors"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
share="$root/usr/share"

echo "---- korvex-convert from the package" >&2
[ "$("$bin/korvex-convert" --version)" = "korvex-convert $version" ] || fail "korvex-convert --version does not show $version"
work="$root/work"
mkdir -p "$work"
"$bin/korvex-convert" font --offset 65 --output "$work/font.c" "$fixtures/fonts/01_mC_Tiny3x5.c"
"$bin/korvex-convert" bitmap --screen --packed --dialect c --output "$work/shapes.txt" \
  "$fixtures/bmp/size_128x64_shapes_1bpp.bmp"
# show writes a PNG and bitmap reads it back:
# named as the fixture, the picture gives the fixture's array again.
"$bin/korvex-convert" show --quiet --output "$work/shapes.png" "$work/shapes.txt"
"$bin/korvex-convert" bitmap --screen --packed --dialect c --name size_128x64_shapes_1bpp.bmp \
  --output "$work/shapes-again.txt" "$work/shapes.png"
cmp "$work/shapes.txt" "$work/shapes-again.txt" || fail "the PNG drawn by show does not read back into its array"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
"$bin/korvex-convert" typeface "$dejavu" --size 16 --dialect c --quiet --output "$work/typeface.c"
if [ -n "$reference_bin" ]; then
  "$reference_bin/korvex-convert" typeface "$dejavu" --size 16 --dialect c --quiet --output "$work/typeface-reference.c"
  cmp "$work/typeface.c" "$work/typeface-reference.c" || fail "the packaged korvex-convert makes another font table"
  "$reference_bin/korvex-convert" font --offset 65 --output "$work/font-reference.c" "$fixtures/fonts/01_mC_Tiny3x5.c"
  "$reference_bin/korvex-convert" bitmap --screen --packed --dialect c --output "$work/shapes-reference.txt" \
    "$fixtures/bmp/size_128x64_shapes_1bpp.bmp"
  cmp "$work/font.c" "$work/font-reference.c" || fail "the packaged korvex-convert converts the font differently"
  cmp "$work/shapes.txt" "$work/shapes-reference.txt" || fail "the packaged korvex-convert converts the picture differently"
fi

echo "---- the windows from the package, offscreen" >&2
mkdir -p -m 700 "$work/runtime"
for program in Korvex_fonts Picto2Hex; do
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 3 "$bin/$program" 2>"$work/$program.err" || status=$?
  [ "$status" -eq 124 ] || fail "$program ended by itself with status $status: $(cat "$work/$program.err")"
  # The offscreen platform says once that it cannot size a window to its hints.
  if grep -v -x "This plugin does not support propagateSizeHints()" "$work/$program.err" >&2; then
    fail "$program wrote to standard error"
  fi
done

echo "---- desktop entries, icons, metainfo, manual page" >&2
entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || fail "expected two desktop entries, found ${#entries[@]}"
for entry in "${entries[@]}"; do
  out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
  # The program's name, without the file the desktop passes (%f).
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$bin/$program" ] || fail "$entry starts $program, which the package lacks"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
  for size in 48 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -s "$png" ] || fail "no ${size}-pixel icon $icon"
    # A PNG's width and height are the big-endian 4-byte numbers at bytes 16 and 20.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$png is $width x $height, not $size x $size"
  done
  id=$(basename "$entry" .desktop)
  [ -f "$share/metainfo/$id.metainfo.xml" ] || fail "no metainfo for $id"
done
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >&2 || fail "appstreamcli validate failed"
for program in korvex-convert Korvex_fonts Picto2Hex; do
  page="$share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $program.1: $warnings"
done
[ -f "$share/doc/korvex-tools/copyright" ] || fail "no copyright file"
echo "---- the package is good: $deb" >&2
