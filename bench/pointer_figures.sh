#!/usr/bin/env bash
# The pointer path's figures at the two window sizes: the program's and the X server's CPU
# (the shared pointer-path.sh), and from the window's own trace (SM_PRESENT_TRACE) the moves
# it received, its updates per move, the window rows an update sends, and how long after the
# last move the last update had reached the window; then, as the floor, a bare X window that
# only drains the same events (blank_window.c beside pointer-path.sh), at the same size.
# Usage: bench/pointer_figures.sh [PROGRAM] [POINTER_PATH_SH]   (ROUNDS=N runs both N times)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/stridemonitor}")
path_sh=${2:-$here/../shared/bench/pointer-path.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
floor=
if [ -f "$(dirname "$path_sh")/blank_window.c" ]; then
  cc -O2 -o "$work/blank_window" "$(dirname "$path_sh")/blank_window.c" -lX11 && floor=$work/blank_window
fi

for _ in $(seq "${ROUNDS:-1}"); do
for size in 1280x960 2560x1440; do
  export SM_PRESENT_TRACE="$work/trace-$size"
  bash "$path_sh" "$program" "$size"
  sleep 0.5
  # A program built before the trace writes none.
  [ -s "$SM_PRESENT_TRACE" ] || { echo "window $size: no trace written"; continue; }
  awk -v size="$size" '
    $1 == "move" { moves++; last = $2; if (!first) first = $2 }
    $1 == "update" && first && $2 >= first { updates++; rows += $4; end = $3 }
    END {
      printf "window %s: %d moves, %d updates (%.2f per move, %.0f window rows each), the last done %.1f ms after the last move\n",
        size, moves, updates, updates / moves, rows / updates, (end - last) / 1000
    }' "$SM_PRESENT_TRACE"
  if [ -n "$floor" ]; then
    unset SM_PRESENT_TRACE
    echo "floor: $(bash "$path_sh" "$floor" "$size")"
    sleep 0.5
  fi
done
done
