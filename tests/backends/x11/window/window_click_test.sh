#!/usr/bin/env bash
# Clicks in the real window: `xdotool click` sends the press and the release in one batch, as a
# quick tap on a touchpad does, and every such click on a menu row must choose it.
# Usage: window_click_test.sh PROGRAM PROBE SHOT_FOLDER
. "$(dirname "$0")/window_lib.sh"

printf 'T, 3  5 88 6.2  45  30 \r\n' >"$work/run/88.DAT"
start_display
start_program
wait_screen title "TYPE ANY KEY TO CONTINUE"
click_canvas 300 20
wait_screen menu "STRIDEMONITOR Version 4.1"

# Row 16 asks for a year; the answer loads 88.DAT and the menu comes back.
for round in 1 2 3 4 5 6; do
  click_canvas 300 124
  wait_screen "question$round" "Enter the last two digits of the year of new data (YR)" window 5
  xdotool type 88
  xdotool key Return
  wait_screen "menu$round" "Ready to access data from" window 5
done

# Row 18 ends the program.
click_canvas 300 140
wait_exit 5
[ "$status" -eq 0 ] || fail "the click on the end row ended the program with $status"
echo "ok"
