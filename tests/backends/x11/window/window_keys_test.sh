#!/usr/bin/env bash
# Keys in the real window, under valgrind's memcheck: Alt combinations choose nothing; dead
# keys of a US international layout compose what code page 437 has and nothing else, with an
# input method server named that is not running; a Backspace after a dead key still counts; a
# Greek layout's alpha gives α; the text cursor of a full row shows at the start of the next
# one. Each change of layout is waited for until the server's key map holds it.
# Usage: window_keys_test.sh PROGRAM PROBE SHOT_FOLDER
. "$(dirname "$0")/window_lib.sh"

prompt="Enter the last two digits of the year of new data (YR) "

# Sets the layout ARGS... and waits until the server's key map holds KEYSYM (with a leading !,
# no longer holds it): from then on every key typed is read with it.
use_layout() {
  local keysym=$1 negate=
  shift
  [ "${keysym#!}" != "$keysym" ] && negate='!' keysym=${keysym#!}
  setxkbmap "$@"
  wait_until 10 sh -c "$negate xkbcomp -xkb '$DISPLAY' - 2>/dev/null | grep -qw '$keysym'" ||
    fail "the layout $* did not come into force"
}

start_display
use_layout apostrophe -layout us
# An input method named in the environment whose server is not running, as on a desktop
# whose input method has gone. The locale is fixed: what a dead key composes comes from the
# locale's compose table (under plain C, ´ then c gives ç, under C.UTF-8 it gives ć).
start_program env LC_ALL=C.UTF-8 XMODIFIERS=@im=absent valgrind --quiet --error-exitcode=99 --leak-check=no \
  --log-file="$work/valgrind.log"
wait_screen title "TYPE ANY KEY TO CONTINUE" window 60
xdotool key x
wait_screen menu "STRIDEMONITOR Version 4.1" window 60

# Alt+A would open the entry form and Alt+E end the program, were they the plain letters;
# the right Alt is tried too. Then Y asks for a year, and the 1 typed there must be all that
# its answer holds.
xdotool key alt+a
xdotool key alt+e
xdotool key Alt_R+e
xdotool key y
wait_screen question "$prompt" window 20
xdotool type 1
wait_screen question "(YR) 1" window 20
kill -0 "$app" 2>/dev/null || fail "the program ended on the Alt keys"
# The cursor's cell matches no glyph and reads as U+FFFD.
[ "$(screen_row question 8)" = "${prompt}1�$(printf '%23s' '')" ] ||
  fail "after the Alt keys the question reads: $(screen_row question 8)"

use_layout dead_acute -layout us -variant intl
# ´ e gives é; ´ k (ḱ) and ´ c (ć) are not in code page 437 and give nothing; ´ ´ (´) neither;
# a dead key alone gives nothing, so the Backspace after it takes the 2.
xdotool key dead_acute e dead_acute k dead_acute c dead_acute dead_acute
xdotool type 2
xdotool key dead_acute BackSpace
xdotool type 3
wait_screen composed "(YR) 1é3" window 20
[ "$(screen_row composed 8)" = "${prompt}1é3�$(printf '%21s' '')" ] ||
  fail "the answer reads: $(screen_row composed 8)"

# A layout beyond Latin-1: the Greek alpha key gives the α that code page 437 has.
use_layout Greek_alpha -layout gr
xdotool key Greek_alpha
wait_screen greek "(YR) 1é3α" window 20
use_layout '!Greek_alpha' -layout us

# 21 more characters fill row 8 to column 80: the cursor shows under row 9, column 1.
xdotool type 444444444444444444444
cursor_at_row9() {
  xwd -id "$window" -silent >"$shots/full.xwd" &&
    [ "$("$probe" colour "$shots/full.xwd" 0 71)" = 7 ] &&
    [ "$("$probe" colour "$shots/full.xwd" 7 70)" = 7 ] &&
    [ "$("$probe" colour "$shots/full.xwd" 636 63)" = 1 ]
}
wait_until 20 cursor_at_row9 || fail "no cursor at row 9, column 1 after a full row"

kill -s TERM "$app"
wait_exit 60
[ ! -s "$work/valgrind.log" ] || { cat "$work/valgrind.log"; fail "valgrind found errors"; }
[ "$status" -eq 0 ] || fail "the program ended with $status"
echo "ok"
