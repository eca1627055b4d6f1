#!/usr/bin/env bash
# The window carries the program's icon, pixel for pixel the picture the desktop files are
# written from.
# Usage: window_icon_test.sh PROGRAM PROBE SHOT_FOLDER ICON_TOOL
. "$(dirname "$0")/window_lib.sh"
icon_tool=$4

start_display
start_program
wait_screen title "TYPE ANY KEY TO CONTINUE"

shown=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON)
expected=$("$icon_tool" words 4)
[ "${shown#_NET_WM_ICON=}" = "$expected" ] ||
  fail "the window's icon is not the program's: $(printf '%s' "$shown" | head -c 200)"

xdotool key x
wait_screen menu "STRIDEMONITOR Version 4.1"
xdotool key E
wait_exit 10
[ "$status" -eq 0 ] || fail "after E the program ended with $status"
echo "ok"
