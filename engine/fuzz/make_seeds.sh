#!/usr/bin/env bash
# Writes a handful of tiny real files into FOLDER as the fuzzer's starting points.
set -euo pipefail
out="${1:?usage: make_seeds.sh FOLDER}"
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v=(-f lavfi -i testsrc=size=32x32:rate=10:duration=1)
a=(-f lavfi -i sine=sample_rate=8000:duration=1)
x264=(-c:v libx264 -preset ultrafast -g 3 -bf 2)
ff "${v[@]}" "${a[@]}" "${x264[@]}" -c:a aac "$out/plain.mp4"
ff "${v[@]}" "${a[@]}" "${x264[@]}" -c:a aac -movflags +faststart "$out/faststart.mp4"
ff "${v[@]}" "${a[@]}" "${x264[@]}" -c:a aac -movflags frag_keyframe+empty_moov "$out/frag.mp4"
ff "${a[@]}" -c:a aac "$out/audio.m4a"
ff "${v[@]}" -c:v libx265 -preset ultrafast -x265-params log-level=none:keyint=3 "$out/hevc.mp4"
ff "${v[@]}" "${x264[@]}" "$out/clip.mov"
# The fuzz target takes its first byte as the length of the pieces.
for f in "$out"/*; do
  { printf '\x08'; cat "$f"; } > "$f.seed" && mv "$f.seed" "$f"
done
ls -l "$out"
