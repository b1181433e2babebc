#!/usr/bin/env bash
# Draws the program's icon in its four sizes (needs ImageMagick); the PNGs are kept in git.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/icons"
# A film strip on a teal tile, cut through by a dashed orange line.
convert -size 256x256 xc:none \
  -fill '#1f6f78' -draw 'roundrectangle 8,8 248,248 40,40' \
  -fill '#f4f4f0' -draw 'rectangle 56,64 200,192' \
  -fill '#1f6f78' -draw 'rectangle 64,72 192,184' \
  -fill '#f4f4f0' \
  -draw 'rectangle 60,80 68,92' -draw 'rectangle 60,108 68,120' -draw 'rectangle 60,136 68,148' -draw 'rectangle 60,164 68,176' \
  -draw 'rectangle 188,80 196,92' -draw 'rectangle 188,108 196,120' -draw 'rectangle 188,136 196,148' -draw 'rectangle 188,164 196,176' \
  -fill '#f4f4f0' -draw 'polygon 96,100 96,156 124,128' \
  -stroke '#f59e0b' -strokewidth 10 \
  -draw 'line 152,36 152,60' -draw 'line 152,76 152,100' -draw 'line 152,116 152,140' \
  -draw 'line 152,156 152,180' -draw 'line 152,196 152,220' \
  corvane-256.png
for size in 128 48 32; do
  convert corvane-256.png -resize ${size}x${size} corvane-${size}.png
done
