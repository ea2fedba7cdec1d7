#!/usr/bin/env bash
# Renders the application icons' PNGs (48 and 256 pixels) from their SVGs in
# packaging/icons/, with rsvg-convert (Debian's librsvg2-bin). The PNGs are
# kept in the repository, so a build needs no SVG renderer; run this after
# changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for svg in *.svg; do
  for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" "$svg" --output "${svg%.svg}-$size.png"
  done
done
