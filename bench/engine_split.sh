#!/usr/bin/env bash
# Times the engine against the ffmpeg segment muxer and a plain copy of the same bytes.
#
#   bench/engine_split.sh ENGINE [SECONDS] [ROUNDS] [SIZE_MB]
#
# Makes (once, kept in $BENCH_DIR) an input of at least SIZE_MB (default 1100) with a
# keyframe every 2 s, then runs the three side by side for ROUNDS rounds (default 3), in
# turn within each round so they share the same cache state. Prints each time, the best of
# each, the ratios, and the engine's peak memory. Remove $BENCH_DIR afterwards.
set -euo pipefail

engine="$(realpath "${1:?usage: engine_split.sh ENGINE [SECONDS] [ROUNDS] [SIZE_MB]}")"
seconds="${2:-30}"
rounds="${3:-3}"
size_mb="${4:-1100}"
dir="${BENCH_DIR:-/tmp/corvane-bench}"
mkdir -p "$dir"
input="$dir/input.mp4"

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

if [[ ! -s "$input" ]]; then
  echo "making a ${size_mb} MB input in $dir ..."
  # A short clip at a high rate, looped by stream copy: big files without long encoding.
  ff -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=20" \
     -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=20" \
     -c:v libx264 -preset ultrafast -qp 12 -g 60 -keyint_min 60 -sc_threshold 0 \
     -c:a aac -b:a 128k -shortest "$dir/clip.mp4"
  clip_mb=$(( $(stat -c %s "$dir/clip.mp4") / 1048576 + 1 ))
  loops=$(( (size_mb + clip_mb - 1) / clip_mb ))
  ff -stream_loop $((loops - 1)) -i "$dir/clip.mp4" -map 0 -c copy "$input"
  rm -f "$dir/clip.mp4"
fi
echo "input: $(( $(stat -c %s "$input") / 1048576 )) MB, pieces of ${seconds} s, ${rounds} rounds"

now() { date +%s.%N; }
clean() { rm -rf "$dir/out"; mkdir -p "$dir/out"; sync; }

declare -A best
record() {  # name seconds
  printf '  %-8s %7.2f s\n' "$1" "$2"
  if [[ -z "${best[$1]:-}" ]] || awk -v a="$2" -v b="${best[$1]}" 'BEGIN{exit !(a<b)}'; then
    best[$1]=$2
  fi
}

peak_kb=0
for ((r = 1; r <= rounds; r++)); do
  echo "round $r"
  clean
  cp "$input" "$dir/out/in.mp4"; sync   # the engine writes beside its input
  t0=$(now)
  if [[ -x /usr/bin/time ]]; then   # Debian's "time" package measures peak memory
    /usr/bin/time -f %M -o "$dir/rss" "$engine" -split "$seconds" "$dir/out/in.mp4" >/dev/null
  else
    "$engine" -split "$seconds" "$dir/out/in.mp4" >/dev/null
    echo 0 > "$dir/rss"
  fi
  t1=$(now)
  record engine "$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')"
  kb=$(cat "$dir/rss"); (( kb > peak_kb )) && peak_kb=$kb || true

  clean
  t0=$(now)
  ff -i "$input" -map 0 -c copy -f segment -segment_time "$seconds" -reset_timestamps 1 \
     "$dir/out/seg_%03d.mp4"
  t1=$(now)
  record ffmpeg "$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')"

  clean
  t0=$(now)
  cp "$input" "$dir/out/copy.mp4"
  t1=$(now)
  record cp "$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')"
done
clean

echo "best of $rounds: engine ${best[engine]} s, ffmpeg segment ${best[ffmpeg]} s, cp ${best[cp]} s"
awk -v e="${best[engine]}" -v f="${best[ffmpeg]}" -v c="${best[cp]}" 'BEGIN{
  printf "engine / ffmpeg segment = %.2f (goal <= 1.00)\n", e / f
  printf "engine / cp             = %.2f (goal <= 1.30)\n", e / c
}'
if (( peak_kb > 0 )); then
  echo "engine peak RSS: $((peak_kb / 1024)) MiB (goal < 64)"
else
  echo "engine peak RSS: not measured (install Debian's time package)"
fi
