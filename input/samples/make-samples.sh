#!/usr/bin/env bash
# Makes the three sample clips shipped in Samples: a moving test pattern with a running clock
# and a tone, H.264 and AAC, one key frame a second so that every cut lands where it is asked.
# Usage: make-samples.sh [output folder] (default: this script's folder).
set -euo pipefail
out="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

make_clip() {  # file title seconds tone-frequency
    local file="$1" title="$2" seconds="$3" tone="$4" video="testsrc2=size=256x144:rate=15"
    if [[ -f "$font" ]]; then
        video+=",drawtext=fontfile=$font:fontsize=20:fontcolor=white:box=1:boxcolor=black@0.6"
        video+=":x=8:y=h-th-8:text='$title  %{eif\\:t\\:d} s'"
    fi
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "$video" -f lavfi -i "sine=frequency=$tone:sample_rate=22050" \
        -t "$seconds" -map 0:v -map 1:a \
        -c:v libx264 -preset veryslow -crf 36 -pix_fmt yuv420p -g 15 -keyint_min 15 \
        -sc_threshold 0 -c:a aac -b:a 24k -ac 1 \
        -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
        -movflags +faststart "$out/$file"
}

make_clip sample-07s.mp4 "Sample 1" 7 440
make_clip sample-11s.mp4 "Sample 2" 11 554
make_clip sample-13s.mp4 "Sample 3" 13 659
