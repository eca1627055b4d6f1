#!/usr/bin/env bash
# The report's charts in a terminal, under a detached tmux session of their own: the weeks and
# the calendar of a year as the pane shows them at 80 and 132 columns, in block elements under
# a UTF-8 locale and in ASCII under LANG=C (compared with the captures in expected/), colours
# on the terminal and none with NO_COLOR set.
# Usage: chart_terminal_test.sh REPORT_PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/expected
work=$(mktemp -d)
mkdir -p "$work/run"
cp "$here/../files/chart_24.DAT" "$work/run/24.DAT"
cp "$here/../files/chart_25.DAT" "$work/run/25.DAT"
serial=0
socket=
unset TMUX
tmux_() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  [ -z "$socket" ] || tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- the pane as last read:"
  cat "$work/screen.txt" 2>/dev/null || true
  exit 1
}

# Runs the report with ARGUMENTS in a pane WIDTH columns wide under the locale LANG, with the
# extra environment ENV, and waits until it has ended: its status lands in a file.
run() {
  local width=$1 lang=$2 env=$3 arguments=$4
  [ -z "$socket" ] || tmux_ kill-server >/dev/null 2>&1 || true
  serial=$((serial + 1))
  socket="sm-chart-$$-$serial"
  rm -f "$work/status"
  tmux_ new-session -d -x "$width" -y 30 -c "$work/run" \
    "env -u COLUMNS -u NO_COLOR LANG=$lang LC_ALL= $env '$program' $arguments; echo \$? >'$work/status'; until [ ! -d '$work' ]; do sleep 0.1; done" \; \
    set-option remain-on-exit on >/dev/null
  local tries=200
  until [ -s "$work/status" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the report did not end: $arguments"
    sleep 0.05
  done
  [ "$(cat "$work/status")" = 0 ] || fail "the report ended with status $(cat "$work/status")"
}

# The pane, its blank lines at the end dropped; with -e, its colours as escape sequences.
capture() { tmux_ capture-pane -p "$@" -t 0 | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/screen.txt"; }

# The pane against the expected capture NAME.
expect_screen() {
  capture
  # SM_UPDATE_EXPECTED=1 writes the captures anew, to be looked at before they are kept.
  [ "${SM_UPDATE_EXPECTED:-}" = 1 ] && cp "$work/screen.txt" "$expected/$1.txt"
  diff -u "$expected/$1.txt" "$work/screen.txt" || fail "the $1 differs from $expected/$1.txt"
}

for width in 80 132; do
  run "$width" C.UTF-8 "" "--chart weeks"
  expect_screen "weeks_utf8_$width"
  run "$width" C "" "--chart weeks"
  expect_screen "weeks_ascii_$width"
  grep -q '[^ -~]' "$work/screen.txt" && fail "a character that is not ASCII under LANG=C"
  run "$width" C.UTF-8 "" "--chart days 25"
  expect_screen "days_utf8_$width"
done

# The terminal has colours: the bars' light cyan is set; NO_COLOR takes every colour away.
run 80 C.UTF-8 "" "--chart weeks"
capture -e
grep -qF $'\e[96m' "$work/screen.txt" || fail "no colour on a terminal with colours"
run 80 C.UTF-8 "NO_COLOR=1" "--chart weeks"
capture -e
grep -qF $'\e[' "$work/screen.txt" && fail "colours with NO_COLOR set"
echo "chart terminal test passed"
