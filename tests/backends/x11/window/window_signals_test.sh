#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program as the window's close button does at that
# moment: through its own end, with the exit status that screen's close gives, and with the
# year file it holds open closed as it was.
# Usage: window_signals_test.sh PROGRAM PROBE SHOT_FOLDER
. "$(dirname "$0")/window_lib.sh"

start_display

# On the menu the close gives 0.
for signal in TERM INT HUP QUIT; do
  start_program
  wait_screen "title-$signal" "TYPE ANY KEY TO CONTINUE"
  xdotool key x
  wait_screen "menu-$signal" "STRIDEMONITOR Version 4.1"
  kill -s "$signal" "$app"
  wait_exit 10
  [ "$status" -eq 0 ] || fail "SIG$signal on the menu ended the program with $status"
done

# In the entry form, with the year file open for appending: 0, and the file as it was.
printf 'T, 3  5 88 6.2  45  30 \r\n' >"$work/run/88.DAT"
cp "$work/run/88.DAT" "$work/88.before"
start_program
wait_screen form-title "TYPE ANY KEY TO CONTINUE"
xdotool key x
wait_screen form-menu "STRIDEMONITOR Version 4.1"
xdotool key a
wait_screen form-year "Enter the last two digits of the year of new data (YR)"
xdotool type 88
xdotool key Return
wait_screen form-kind "FOR TRAINING RUN"
ls -l "/proc/$app/fd" | grep -q "88.DAT" || fail "the entry form does not hold 88.DAT open"
kill -s HUP "$app"
wait_exit 10
[ "$status" -eq 0 ] || fail "SIGHUP in the entry form ended the program with $status"
cmp -s "$work/run/88.DAT" "$work/88.before" || fail "88.DAT changed"

# On the general error screen the close gives 1.
printf 'T, 3  5 88 six  45  30 \r\n' >"$work/run/88.DAT"
start_program
wait_screen error-title "TYPE ANY KEY TO CONTINUE"
xdotool key x
wait_screen error-menu "STRIDEMONITOR Version 4.1"
xdotool key y
wait_screen error-year "Enter the last two digits of the year of new data (YR)"
xdotool type 88
xdotool key Return
wait_screen error-screen "ERROR IN OPERATION, READ MANUAL"
kill -s QUIT "$app"
wait_exit 10
[ "$status" -eq 1 ] || fail "SIGQUIT on the error screen ended the program with $status"
echo "ok"
