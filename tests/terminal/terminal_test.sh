#!/usr/bin/env bash
# The program in a terminal, under a detached tmux session of its own: the screens as a user
# sees them (compared with the expected captures), a click by an SGR mouse report, a terminal
# too small until it is resized, the ASCII form under the C locale, a terminal without
# colours, and the ways out (E, a stop signal, a crash, a hang-up, an error screen) each giving
# the terminal back.
# Usage: terminal_test.sh PROGRAM CASE   (CASE: screens, resize, ascii, mono, ends, failure)
set -euo pipefail
program=$(realpath "$1")
case=$2
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/expected
work=$(mktemp -d)
mkdir -p "$work/run"
cp "$here/../files/88.DAT" "$work/run/"
socket="sm-terminal-$$-$case"
# A session of its own even when the tests run inside tmux.
unset TMUX
tmux_() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($case): $*"
  echo "--- the pane as last read:"
  cat "$work/screen.txt" 2>/dev/null || true
  exit 1
}

# Starts the program in a session of WIDTH x HEIGHT under the locale LANG, behind an optional
# shell PREFIX; the pane's shell keeps the program's status once it ends, and the pane stays.
start() {
  local width=$1 height=$2 lang=$3 prefix=${4:-}
  rm -f "$work/status"
  tmux_ new-session -d -x "$width" -y "$height" -c "$work/run" \
    "${prefix}env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LANG=$lang LC_ALL= '$program'; echo \$? >'$work/status'" \; \
    set-option remain-on-exit on >/dev/null
  local shell tries=200
  shell=$(tmux_ display-message -p -t 0 '#{pane_pid}')
  pid=
  while [ -z "$pid" ] && [ "$tries" -gt 0 ]; do
    pid=$(pgrep -P "$shell" | head -n 1 || true)
    [ -n "$pid" ] || sleep 0.05
    tries=$((tries - 1))
  done
  [ -n "$pid" ] || fail "the program did not start"
}

capture() { tmux_ capture-pane -p -t 0 >"$work/screen.txt"; }
flag() { tmux_ display-message -p -t 0 "#{$1}"; }

# Waits until the pane shows TEXT.
wait_text() {
  local text=$1 tries=200
  while [ "$tries" -gt 0 ]; do
    capture
    grep -qF -- "$text" "$work/screen.txt" && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the pane did not show '$text'"
}

# Waits until the pane shows TEXT, then compares it with the expected capture NAME.
expect_screen() {
  wait_text "$2"
  sleep 0.2
  capture
  # SM_UPDATE_EXPECTED=1 writes the captures anew, to be looked at before they are kept.
  [ "${SM_UPDATE_EXPECTED:-}" = 1 ] && cp "$work/screen.txt" "$expected/$1.txt"
  diff -u "$expected/$1.txt" "$work/screen.txt" || fail "the $1 differs from $expected/$1.txt"
}

wait_dead() {
  local tries=200
  while [ "$tries" -gt 0 ]; do
    [ -s "$work/status" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the program did not end"
}

# The program ended with STATUS and gave the terminal back: main screen, no mouse reports
# (a terminal without a second screen, given "stays", keeps the last one).
expect_restored() {
  wait_dead
  [ "$(cat "$work/status")" = "$1" ] || fail "the program ended with $(cat "$work/status")"
  [ "$(flag alternate_on)" = 0 ] || fail "the terminal was left on the program's screen"
  [ "$(flag mouse_any_flag)" = 0 ] || fail "the terminal was left reporting the mouse"
  capture
  [ "${2:-}" = stays ] && return 0
  ! grep -qF "STRIDEMONITOR Version" "$work/screen.txt" || fail "the menu stayed on the terminal"
}

case $case in
  screens)
    start 80 25 C.UTF-8
    expect_screen title "TYPE ANY KEY TO CONTINUE"
    [ "$(flag mouse_any_flag)$(flag mouse_sgr_flag)" = 11 ] || fail "no mouse reports asked for"
    tmux_ send-keys -t 0 x
    expect_screen menu "STRIDEMONITOR Version 4.1"
    # The bar in the palette's yellow with light blue letters (256 colours: 227 and 63).
    tmux_ capture-pane -p -e -t 0 | sed -n 11p | grep -q '48;5;227m.*38;5;63mTo' ||
      fail "the bar is not yellow with light blue letters"
    # A click on the table's row, as xterm reports it: press and release, 1-based cells.
    tmux_ send-keys -t 0 -l $'\e[<0;30;13M\e[<0;30;13m'
    wait_text "Enter the last two digits of the year"
    tmux_ send-keys -t 0 8 8 Enter
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_table "MONTH'S TOTAL MILES"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 G
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_graph "miles run this month"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  resize)
    start 80 24 C.UTF-8
    expect_screen request "needs a terminal"
    tmux_ resize-window -t 0 -x 80 -y 25
    expect_screen title "TYPE ANY KEY TO CONTINUE"
    # Too small again and back: the program's screen is the one it left.
    tmux_ send-keys -t 0 x
    wait_text "STRIDEMONITOR Version 4.1"
    tmux_ resize-window -t 0 -x 70 -y 25
    wait_text "this one is 70 × 25"
    tmux_ resize-window -t 0 -x 100 -y 29
    # Centred: 10 columns and 2 rows of margin.
    wait_text "STRIDEMONITOR Version 4.1"
    sleep 0.2
    capture
    sed -n 3,27p "$work/screen.txt" | sed 's/^          //' | diff -u "$expected/menu.txt" - ||
      fail "the menu is not centred"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  ascii)
    start 80 25 C
    expect_screen title_ascii "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    expect_screen menu_ascii "STRIDEMONITOR Version 4.1"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  mono)
    # A terminal without colours (nor mouse reports): the 2-colour canvas, light as reversed.
    start 80 25 C.UTF-8 "TERM=vt100 "
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    expect_screen menu_mono "For coaching advice,"
    ! tmux_ capture-pane -p -e -t 0 | grep -q $'\e\\[[0-9;]*[34][0-9]m' ||
      fail "colours were sent to a terminal that has none"
    tmux_ send-keys -t 0 E
    expect_restored 0 stays
    ;;
  ends)
    # A stop signal is the close button: the program ends as it does on close, with 0.
    start 80 25 C.UTF-8
    wait_text "TYPE ANY KEY TO CONTINUE"
    kill -TERM "$pid"
    expect_restored 0
    tmux_ kill-server
    # A crash (here a SIGSEGV from outside) still gives the terminal back before the end.
    start 80 25 C.UTF-8
    wait_text "TYPE ANY KEY TO CONTINUE"
    kill -SEGV "$pid"
    expect_restored 139
    tmux_ kill-server
    # A hang-up with SIGHUP ignored: the end of input alone ends it, and nothing spins.
    start 80 25 C.UTF-8 "trap '' HUP; "
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ kill-server
    tries=100
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
      sleep 0.05
      tries=$((tries - 1))
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the program kept running after the hang-up"; }
    ;;
  failure)
    # The error screen's line for standard error waits until the terminal is given back, so
    # that it neither lands in the middle of the screen nor vanishes with it.
    cp "$here/../files/reader_bad_number.DAT" "$work/run/88.DAT"
    start 80 25 C.UTF-8
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 T
    wait_text "Enter the last two digits of the year"
    tmux_ send-keys -t 0 8 8 Enter
    wait_text "ERROR IN OPERATION, READ MANUAL"
    ! grep -qF "stridemonitor: error" "$work/screen.txt" || fail "the message came on the screen"
    tmux_ send-keys -t 0 x
    expect_restored 1
    # With the history: tmux's "Pane is dead" line scrolls the top line of the pane off it.
    tmux_ capture-pane -p -S - -t 0 >"$work/screen.txt"
    grep -qF "stridemonitor: error 5 at 102, IN 88.DAT, LINE 3" "$work/screen.txt" ||
      fail "the message was not written once the terminal was back"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo ok
