#!/usr/bin/env bash
# The real window under Xvfb: no display means a message and status 1; a key held down on
# the title goes to the menu without repeating into it; a screenshot of the menu; E ends.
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

set +e
message=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "without a display the program ended with $status"; exit 1; }
case "$message" in
  *display*) ;;
  *) echo "without a display the program said: $message"; exit 1 ;;
esac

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

# "a" dismisses the title; held for a second, its repeats must not reach the menu, where
# "a" would open the entry form (and the E below would be typed into its year question).
xdotool keydown a
sleep 1.2
xdotool keyup a
sleep 0.5
xwd -root -silent >"$shots/window-menu.xwd"
# A PNG beside the XWD when a real ImageMagick is there; the check never depends on it.
convert "xwd:$shots/window-menu.xwd" "$shots/window-menu.png" >/dev/null 2>&1 || rm -f "$shots/window-menu.png"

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
