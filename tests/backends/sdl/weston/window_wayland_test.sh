#!/usr/bin/env bash
# The window where there is no X display but a Wayland one: weston's X11 backend nested in a
# private Xvfb, its kiosk shell laying the window over its whole output (so that a dump of
# weston's X window is a dump of the program's window), DISPLAY unset for the program. The
# program opens its window through the SDL module, shows the title, takes keys and a click,
# and ends with 0 on the stop signals and on the compositor's request to close (a key of the
# test's own weston plugin, weston_close_key.c). Skipped (77) where weston is not installed.
# Usage: window_wayland_test.sh PROGRAM PROBE SHOT_FOLDER WESTON_CLOSE_KEY_PLUGIN
set -euo pipefail
program=$1
probe=$2
shots=$3
closeKey=$4
if ! command -v weston >/dev/null 2>&1; then
  echo "SKIPPED: weston is not installed (apt-get install weston)"
  exit 77
fi
[ -f "$closeKey" ] || { echo "FAILED: the close key plugin was not built (libweston-10-dev)"; exit 1; }
# The window tests' shared steps (the scratch folder, the clean-up, the waits): weston stands
# where their window manager stands, and its output is the one a failure shows.
. "$(dirname "$0")/../../x11/window/window_lib.sh"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

start_display

# 4:3, so that the canvas fills the output.
XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --shell=kiosk-shell.so \
  --socket=stridemonitor-test --width=1024 --height=768 --idle-time=0 \
  --modules="$closeKey" >"$work/wm.log" 2>&1 &
wm=$!
wait_until 20 test -S "$work/runtime/stridemonitor-test" || fail "weston made no socket"
output=
find_output() { output=$(xdotool search --class '^Weston Compositor$' | head -n 1) && [ -n "$output" ]; }
wait_until 10 find_output || fail "weston shows no window on $DISPLAY"
grep -qF "Loading module '$closeKey'" "$work/wm.log" || fail "weston did not load the close key plugin"
# Weston's X11 backend reads the keyboard of the X window that has the focus.
wait_until 10 xdotool windowfocus --sync "$output" || fail "weston's window did not take the focus"

start_program() {
  (cd "$work/run" && exec env -u DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY=stridemonitor-test "$program") >"$work/program.log" 2>&1 &
  app=$!
}

screen_shows() {
  xwd -id "$output" -silent >"$shots/$1.xwd" 2>/dev/null &&
    "$probe" text "$shots/$1.xwd" >"$shots/$1.txt" && grep -qF -- "$2" "$shots/$1.txt"
}

shown_or_ended() { ! kill -0 "$app" 2>/dev/null || screen_shows "$@"; }

# Waits until the window shows TEXT.
wait_screen() {
  wait_until 20 shown_or_ended "$1" "$2" || true
  kill -0 "$app" 2>/dev/null || fail "the program ended early"
  grep -qF -- "$2" "$shots/$1.txt" 2>/dev/null && return 0
  echo "--- the screen as last read:"
  cat "$shots/$1.txt" 2>/dev/null || true
  fail "the screen did not show '$2' ($1)"
}

wait_exit() {
  wait_until 10 sh -c "! kill -0 $app" || fail "the program did not end"
  set +e
  wait "$app"
  status=$?
  set -e
  app=
}

# SIGTERM on the menu, after keys: the title's, then a year typed into the year question.
start_program
wait_screen title "TYPE ANY KEY TO CONTINUE"
convert "xwd:$shots/title.xwd" "$shots/wayland-title.png" >/dev/null 2>&1 || rm -f "$shots/wayland-title.png"
xdotool key x
wait_screen menu "STRIDEMONITOR Version 4.1"
xdotool key y
wait_screen year "Enter the last two digits of the year of new data (YR)"
xdotool type 88
wait_screen year-typed "(YR) 88"
xdotool key Return
wait_screen not-found "Data file was not found."
kill -s TERM "$app"
wait_exit
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status"

# The other stop signals, which reach SDL as SIGTERM, on the menu.
for signal in INT HUP QUIT; do
  start_program
  wait_screen "title-$signal" "TYPE ANY KEY TO CONTINUE"
  xdotool key x
  wait_screen "menu-$signal" "STRIDEMONITOR Version 4.1"
  kill -s "$signal" "$app"
  wait_exit
  [ "$status" -eq 0 ] || fail "SIG$signal ended the program with $status"
done

# A click on the menu's row 16 (canvas y 124 of 200, on weston's 768 rows) chooses another
# year; then the compositor asks the window to close. The pointer first moves over the row,
# as the bar follows the pointer before a click takes the row under it.
start_program
wait_screen close-title "TYPE ANY KEY TO CONTINUE"
xdotool key x
wait_screen close-menu "STRIDEMONITOR Version 4.1"
xdotool mousemove --window "$output" 330 476
xdotool mousemove --window "$output" 320 476
xdotool click 1
wait_screen close-year "Enter the last two digits of the year of new data (YR)"
xdotool key F12
wait_exit
[ "$status" -eq 0 ] || fail "the compositor's close ended the program with $status"
echo "ok"
