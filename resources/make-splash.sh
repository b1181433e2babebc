#!/usr/bin/env bash
# Draws the splash picture (needs ImageMagick); the PNG is kept in git.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
mkdir -p program/Splash
# The icon's film strip beside the name, on a white card with a teal band and the dashed cut.
convert -size 480x240 xc:white \
  -fill '#1f6f78' -draw 'rectangle 0,0 480,56' \
  \( icons/corvane-128.png \) -geometry +36+80 -composite \
  -font DejaVu-Sans-Bold -pointsize 46 -fill '#1f6f78' -annotate +190+142 'Corvane' \
  -font DejaVu-Sans -pointsize 17 -fill '#404040' \
  -annotate +192+176 'MP4 videos cut into pieces' -annotate +192+198 'of a fixed length, losslessly' \
  -stroke '#f59e0b' -strokewidth 6 \
  -draw 'line 20,222 60,222' -draw 'line 80,222 120,222' -draw 'line 140,222 180,222' \
  -draw 'line 200,222 240,222' -draw 'line 260,222 300,222' -draw 'line 320,222 360,222' \
  -draw 'line 380,222 420,222' -draw 'line 440,222 460,222' \
  -strip program/Splash/corvane-splash.png
