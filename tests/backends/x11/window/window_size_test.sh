#!/usr/bin/env bash
# The window's size and full screen, with no window manager or (with "openbox") under one: F11
# shows the whole canvas letterboxed on the screen and F11 again brings the window back as it
# was; the window never gets smaller than 640 x 480, where every canvas pixel still shows.
# Usage: window_size_test.sh PROGRAM PROBE SHOT_FOLDER [openbox]
. "$(dirname "$0")/window_lib.sh"

start_display "${4:-}"
start_program
wait_screen title "TYPE ANY KEY TO CONTINUE"
xdotool key x
wait_screen menu "STRIDEMONITOR Version 4.1"

# The window (or the screen) shows the menu whole: every row reads back, nothing cropped, no
# column dropped, the canvas where the letterbox puts it and black beside it.
menu_reads_whole() {
  local name=$1 what=$2 box=$3
  read_screen "$name" "$what" || return 1
  head -n 1 "$shots/$name.txt" | grep -q "box $box bars black$" || return 1
  local row
  for row in "8:STRIDEMONITOR Version 4.1" \
    "13:For a table of a specific month's training,   type \`T'" \
    "18:To end,                                       type \`E'"; do
    screen_row "$name" "${row%%:*}" | grep -qF -- "${row#*:}" || return 1
  done
}

wait_whole() {
  wait_until 10 menu_reads_whole "$@" && return 0
  echo "--- the screen as last read:"
  cat "$shots/$1.txt" 2>/dev/null || true
  fail "$1 does not show the whole menu in the box $3"
}

# F11 and back, from the window as it stands; the window must come back to exactly its place.
full_screen_and_back() {
  local name=$1 before w h
  before=$(window_geometry)
  read -r _ _ w h <<<"$before"
  xdotool key F11
  wait_until 10 geometry_is "0 0 1400 1100" || fail "$name: F11 gave $(window_geometry)"
  wait_whole "$name-full" root "0 25 1400 1050"
  xdotool key F11
  wait_until 10 geometry_is "$before" || fail "$name: F11 again gave $(window_geometry), not $before"
  wait_whole "$name-back" window "0 0 $w $h"
}

full_screen_and_back default

# A client (or the user, through a window manager) asks for a window smaller than the canvas.
xdotool windowsize "$window" 300 200
smallest() {
  read -r _ _ w h <<<"$(window_geometry)"
  [ "$w" -eq 640 ] && [ "$h" -eq 480 ]
}
wait_until 10 smallest || fail "asked for 300 x 200, the window is at $(window_geometry)"
wait_whole small window "0 0 640 480"

full_screen_and_back small

xdotool key E
wait_exit 10
[ "$status" -eq 0 ] || fail "after E the program ended with $status"
echo "ok"
