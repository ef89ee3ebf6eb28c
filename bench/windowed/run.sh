#!/usr/bin/env bash
# The windowed bench: song 36 at HARD played in a real SDL window on a virtual X display, its output captured
# by SDL's `disk` audio driver, real key presses sent through the X server at each player note's sound.
#
#   bench/windowed/run.sh BUILD_DIR OUT_DIR [LOAD_PROCESSES] [DISPLAY_NUMBER]
#
# BUILD_DIR holds a built `lanebeat` (with src/app/FrameLog.cpp in it); LOAD_PROCESSES busy loops run beside
# the game for the "under CPU load" figures (0 by default). With AUTOPLAY=1 the game plays itself and no keys
# are sent (notes against sound only). Writes OUT_DIR/report.txt.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
load=${3:-0}
display=:${4:-55}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/data" "$out/capture.raw" "$out/frames.log"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

bench="$out/windowed_bench"
g++ -O2 -std=c++20 "$here/windowed_bench.cpp" -o "$bench" -lX11 /usr/lib/x86_64-linux-gnu/libXtst.so.6 -lpthread
# SDL's disk driver writes through a buffered stdio file, which holds every other 512-frame buffer until the
# next one: the file would grow a buffer (10.7 ms) after its hand-over. Unbuffered, it grows at the hand-over.
gcc -O2 -shared -fPIC "$here/unbuffered_capture.c" -o "$out/unbuffered_capture.so" -ldl

"$build/lanebeat" audio render-song 36 hard "$out/ref.wav" >/dev/null
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
for ((i = 0; i < load; i++)); do
  (while :; do :; done) &
  pids+=($!)
done

# The song (144 s of music after a short countdown); the game is ended once it is over.
# UNBUFFERED_CAPTURE=0 keeps SDL's buffered writes (how the first figures below were measured).
preload="LD_PRELOAD=$out/unbuffered_capture.so"
[ "${UNBUFFERED_CAPTURE:-1}" = 0 ] && preload=
env ${preload:+"$preload"} DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/capture.raw" \
  LANEBEAT_FRAME_LOG="$out/frames.log" \
  "$build/lanebeat" --data-dir "$out/data" --mode free --song 36 --diff hard --window 540x960 ${AUTOPLAY:+--autoplay} \
  >"$out/game.out" 2>&1 &
game=$!
pids+=($game)
for _ in $(seq 100); do
  win=$(DISPLAY=$display xdotool search --name '^Lanebeat$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window" >&2; exit 1; }
DISPLAY=$display xdotool mousemove --window "$win" 270 200 windowfocus "$win" || true

press=--press
[ -n "${AUTOPLAY:-}" ] && press=
"$bench" --capture "$out/capture.raw" --frames "$out/frames.log" --ref "$out/ref.wav" $press \
  --display "$display" --out "$out/report.txt" &
measure=$!
pids+=($measure)
sleep "${BENCH_SECONDS:-155}"
kill "$game" 2>/dev/null || true
wait "$measure"
