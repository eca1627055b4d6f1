#!/usr/bin/env bash
# The window where only Wayland is, beside a bare SDL window (bench/bare_sdl_window.c) under
# the same compositor: weston's X11 backend with its kiosk shell in a private Xvfb, DISPLAY
# unset for both. For each: the threads and the peak resident memory (VmHWM) once it shows
# (the program at its menu), and its CPU over 10 idle seconds.
# Usage: bench/wayland_window_figures.sh [PROGRAM]   (needs xvfb, weston, xdotool, gcc, and
# window_probe built beside the program)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/stridemonitor}")
probe=$(dirname "$program")/window_probe
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
gcc -O2 -o "$work/floor" "$here/bench/bare_sdl_window.c" $(sdl2-config --cflags --libs)

until_true() { for _ in $(seq 400); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done; return 1; }
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
until_true test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"
XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --shell=kiosk-shell.so \
  --socket=bench --width=1280 --height=960 --idle-time=0 >/dev/null 2>&1 &
pids+=($!)
until_true test -S "$work/runtime/bench"
output=$(xdotool search --class '^Weston Compositor$' | head -n 1)
xdotool windowfocus --sync "$output"

shows() { xwd -id "$output" -silent >"$work/shot.xwd" && "$probe" text "$work/shot.xwd" | grep -qF "$1"; }
blue() { xwd -id "$output" -silent >"$work/shot.xwd" && [ "$("$probe" colour "$work/shot.xwd" 320 100)" = 1 ]; }
figures() {
  local name=$1 app=$2 hz ticks before
  hz=$(getconf CLK_TCK)
  ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
  before=$(ticks)
  sleep 10
  echo "$name: $(ls "/proc/$app/task" | wc -l) threads," \
    "peak $(awk '/^VmHWM/ {printf "%.1f MiB", $2 / 1024}' "/proc/$app/status")," \
    "$(($(ticks) - before)) ticks of 1/$hz s over 10 idle seconds"
}

(cd "$work" && exec env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=bench "$program") 2>/dev/null &
app=$!
pids+=($app)
until_true shows "TYPE ANY KEY TO CONTINUE"
xdotool key x
until_true shows "STRIDEMONITOR Version 4.1"
figures program "$app"
kill "$app"

(cd "$work" && exec env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=bench "$work/floor") 2>/dev/null &
floor=$!
pids+=($floor)
until_true blue
figures "floor (bare SDL window)" "$floor"
