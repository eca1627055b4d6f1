#!/usr/bin/env bash
# The real window under Xvfb: no display means a message and status 1; a key held down on
# the title goes to the menu without repeating into it; the menu as the window shows it, from a
# process of one thread with no SDL library in it; E ends.
# Usage: window_test.sh PROGRAM PROBE SHOT_FOLDER
. "$(dirname "$0")/window_lib.sh"

set +e
message=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "without a display the program ended with $status"
case "$message" in
  *display*) ;;
  *) fail "without a display the program said: $message" ;;
esac

start_display
start_program
wait_screen title "TYPE ANY KEY TO CONTINUE"

# "a" dismisses the title; held for a second, its repeats must not reach the menu, where
# "a" would open the entry form (and the E below would be typed into its year question).
xdotool keydown a
sleep 1.2
xdotool keyup a
wait_screen menu "STRIDEMONITOR Version 4.1"
for row in "12:For a graph of a specific month's training,   type \`G'" \
  "18:To end,                                       type \`E'"; do
  screen_row menu "${row%%:*}" | grep -qF -- "${row#*:}" || fail "menu row ${row%%:*} reads: $(screen_row menu "${row%%:*}")"
done
# On X the window is the program's own.
! grep -qi 'libSDL' "/proc/$app/maps" || fail "an SDL library is mapped into the program"
threads=$(ls "/proc/$app/task" | wc -l)
[ "$threads" -eq 1 ] || fail "the program runs $threads threads"
# A PNG beside the dump when a real ImageMagick is there; no check depends on it.
convert "xwd:$shots/menu.xwd" "$shots/window-menu.png" >/dev/null 2>&1 || rm -f "$shots/window-menu.png"

xdotool key E
wait_exit 10
[ "$status" -eq 0 ] || fail "after E the program ended with $status"
echo "ok"
