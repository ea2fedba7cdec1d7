#!/usr/bin/env bash
# Fetches Debian's source package of FreeType again, the one this folder keeps
# (the .dsc, the upstream tarball and Debian's tarball; not the docs and demos
# tarballs), from the Debian archive that this machine's own apt "deb" entries
# name. The machine's apt configuration is left alone: a deb-src twin of its
# entries is written into a temporary folder and used there only.
#   third_party/freetype/fetch.sh [VERSION]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=${1:-2.12.1+dfsg-5+deb12u4}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/parts" "$tmp/lists/partial" "$tmp/cache/archives/partial"
# One-line and deb822 entries alike: every "deb" becomes "deb-src".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp/parts/src.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" >"$tmp/parts/$(basename "$f")"
done
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$tmp/parts"
  -o "Dir::State::Lists=$tmp/lists" -o "Dir::Cache=$tmp/cache")
apt-get "${apt_options[@]}" update >&2
cd "$tmp"
apt-get "${apt_options[@]}" source --download-only "freetype=$version" >&2
dsc=$(ls freetype_*.dsc)
# Only the files the build needs: the upstream source and Debian's changes.
rm -f "$here"/freetype_*
cp "$dsc" "$here/"
for f in freetype_*.orig.tar.* freetype_*.debian.tar.*; do
  case "$f" in *-ft2demos* | *-ft2docs* | *.asc) continue ;; esac
  cp "$f" "$here/"
done
ls -l "$here" >&2
