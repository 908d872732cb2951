#!/usr/bin/env bash
# Draws the PNG sizes of the application icon, the same figure as
# packaging/icons/org.corvanta.Corvanta.svg (ImageMagick; run from the repo root).
set -euo pipefail
out=packaging/icons
big=$(mktemp --suffix=.png)
trap 'rm -f "$big"' EXIT
# 128-unit figure drawn at 4x, then scaled down for each size.
convert -size 512x512 xc:none \
  -fill '#c02a1c' -draw 'roundrectangle 16,16 495,495 96,96' \
  -fill none -stroke white -strokewidth 28 -draw 'roundrectangle 104,104 407,407 24,24' \
  -draw 'line 160,184 352,184' -draw 'line 160,256 352,256' -draw 'line 160,328 288,328' \
  -stroke none -fill white -draw 'circle 344,336 344,364' \
  "$big"
for size in 16 32 48 64 128 256; do
  convert "$big" -resize "${size}x${size}" -strip "$out/org.corvanta.Corvanta-$size.png"
done
