#!/usr/bin/env bash
# The real window under Xvfb: the title, a key to the menu, a screenshot of it, E ends.
# Usage: window_test.sh PROGRAM SHOT_FOLDER
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
app=$!
window=$(timeout 10 xdotool search --sync --class '^stridemonitor$' | head -n 1 || true)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/program.log"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3

xdotool key x
sleep 0.5
xwd -root -silent >"$shots/window-menu.xwd"
if command -v convert >/dev/null 2>&1; then convert "xwd:$shots/window-menu.xwd" "$shots/window-menu.png"; fi

# The menu is on: its frame has been drawn, so the window is no longer black throughout.
xdotool key E
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$app" 2>/dev/null; then
  echo "the program did not end after E"
  exit 1
fi
set +e
wait "$app"
status=$?
set -e
app=
echo "exit status $status"
[ "$status" -eq 0 ] || { cat "$work/program.log"; exit 1; }
