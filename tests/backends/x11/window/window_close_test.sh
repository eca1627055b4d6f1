#!/usr/bin/env bash
# Under a window manager: keys typed before the first frame shows are all read, in their order,
# once it has shown; and the window manager's close (Alt+F4 in openbox) ends the program as its
# own end does. The first frame waits, in a preloaded library, for a file the test makes once
# it has typed.
# Usage: window_close_test.sh PROGRAM PROBE SHOT_FOLDER GATE_LIBRARY
. "$(dirname "$0")/window_lib.sh"
gate_library=$4

start_display openbox
gate=$work/first-frame-gate
start_program env LD_PRELOAD="$gate_library" FIRST_FRAME_GATE="$gate"
wait_until 10 test -e "$gate.reached" || fail "the program did not come to its first frame"
# Before anything shows: x ends the title, G on the menu asks for a year, 8 is typed into it.
xdotool type --delay 40 "xG8"
touch "$gate"
wait_screen year "(YR) 8" window 15

xdotool key alt+F4
wait_exit 10
[ "$status" -eq 0 ] || fail "after the window manager's close the program ended with $status"
echo "ok"
