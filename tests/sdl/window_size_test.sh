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

# Every row of the menu reads back whole: nothing cropped, no column dropped.
menu_reads_whole() {
  local name=$1
  for row in "8:STRIDEMONITOR Version 4.1" \
    "13:For a table of a specific month's training,   type \`T'" \
    "18:To end,                                       type \`E'"; do
    screen_row "$name" "${row%%:*}" | grep -qF -- "${row#*:}" ||
      fail "$name: row ${row%%:*} reads: $(screen_row "$name" "${row%%:*}")"
  done
  grep -q " bars black$" "$shots/$name.txt" || fail "$name: the bars beside the canvas are not black"
}

# F11 and back, from the window as it stands; the window must come back to exactly its place.
full_screen_and_back() {
  local name=$1 before
  before=$(window_geometry)
  xdotool key F11
  wait_until 10 geometry_is "0 0 1400 1100" || fail "$name: F11 gave $(window_geometry)"
  wait_screen "$name-full" "STRIDEMONITOR Version 4.1" root
  head -n 1 "$shots/$name-full.txt" | grep -q "box 0 25 1400 1050" ||
    fail "$name: full screen shows $(head -n 1 "$shots/$name-full.txt")"
  menu_reads_whole "$name-full"
  xdotool key F11
  wait_until 10 geometry_is "$before" || fail "$name: F11 again gave $(window_geometry), not $before"
  wait_screen "$name-back" "STRIDEMONITOR Version 4.1"
  menu_reads_whole "$name-back"
}

full_screen_and_back default

# A client (or the user, through a window manager) asks for a window smaller than the canvas.
xdotool windowsize "$window" 300 200
min_size() {
  read -r _ _ w h <<<"$(window_geometry)"
  [ "$w" -ge 640 ] && [ "$h" -ge 480 ]
}
sleep 0.2
wait_until 10 min_size || fail "the window stayed at $(window_geometry)"
read -r _ _ w h <<<"$(window_geometry)"
[ "$w" -eq 640 ] && [ "$h" -eq 480 ] || fail "the smallest window is ${w}x$h"
wait_screen small "STRIDEMONITOR Version 4.1"
menu_reads_whole small

full_screen_and_back small

xdotool key E
wait_exit 10
[ "$status" -eq 0 ] || fail "after E the program ended with $status"
echo "ok"
