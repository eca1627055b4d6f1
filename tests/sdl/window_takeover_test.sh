#!/usr/bin/env bash
# The window shows its first frame before SDL is loaded, and SDL takes it over later: keys
# typed before that are not lost, in their order; the window stays where it was and may still
# be resized; and the window manager's close button, which comes to the window's maker, still
# reaches the program. SDL's load waits, in a preloaded library, for a file the test makes
# once it has typed.
# Usage: window_takeover_test.sh PROGRAM PROBE SHOT_FOLDER SLOW_LIBRARY
. "$(dirname "$0")/window_lib.sh"
slow=$4

start_display openbox
gate=$work/let-sdl-load
start_program env LD_PRELOAD="$slow" SLOW_SDL_GATE="$gate"
wait_screen title "TYPE ANY KEY TO CONTINUE"
before=$(window_geometry)
# While SDL's load waits: x ends the title, G on the menu asks for a year, 8 is typed into it.
xdotool type --delay 40 "xG8"
[ "$(grep -c libSDL2 "/proc/$app/maps" || true)" -eq 0 ] ||
  fail "SDL was loaded before the keys were typed: the test shows nothing"
touch "$gate"
wait_screen year "(YR) 8" window 15
# SDL took over where the window stood, and it may still be resized.
[ "$(window_geometry)" = "$before" ] ||
  fail "the window moved from $before to $(window_geometry) as SDL took it over"
xdotool windowsize "$window" 1000 750
wait_until 10 geometry_is "$(awk '{print $1, $2}' <<<"$before") 1000 750" ||
  fail "the window could not be resized after SDL took it over: $(window_geometry)"

# Alt+F4 is openbox's close: its message goes to the window's maker, which passes it on.
xdotool key alt+F4
wait_exit 10
[ "$status" -eq 0 ] || fail "after the close button the program ended with $status"
echo "ok"
