#!/usr/bin/env bash
# Makes the README's terminal pictures: the program runs in a detached 80 x 25 tmux session over
# the year file of docs/shots/, and what the terminal shows of the menu, April's month graph,
# the year graph and the coaching advice lands in docs/screenshots/ as text.
# Usage: scripts/make-terminal-captures.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { sed -n '5s/^# //p' "$0" >&2; exit 2; }
program=$(cd "$1" && pwd)/stridemonitor
[ -x "$program" ] || { echo "no stridemonitor in $1" >&2; exit 2; }
pictures=$root/docs/screenshots

work=$(mktemp -d)
socket="captures-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root"/docs/shots/88.DAT "$work"/
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
  "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=$work LANG=C.UTF-8 $program --terminal"

# Waits until the screen holds TEXT and then until two readings in a row agree (curses draws
# a screen in several writes, and a picture is never taken between them), then keeps what it
# shows, trailing blank lines dropped.
capture() {
  local text=$1 file=$2 tries=0
  until tmux -L "$socket" capture-pane -p >"$work/reading" && grep -qF -- "$text" "$work/reading"; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "the terminal never showed '$text'" >&2; exit 1; }
    sleep 0.05
  done
  tries=0
  until cp "$work/reading" "$work/before" && sleep 0.1 &&
    tmux -L "$socket" capture-pane -p >"$work/reading" && cmp -s "$work/before" "$work/reading"; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "the terminal did not stop changing after '$text'" >&2; exit 1; }
  done
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/reading" >"$file"
}

capture "TYPE ANY KEY TO CONTINUE" "$work/title"
tmux -L "$socket" send-keys x
capture "To end," "$pictures/terminal-menu.txt"
tmux -L "$socket" send-keys g
capture "(YR)" "$work/year"
tmux -L "$socket" send-keys -l 88
tmux -L "$socket" send-keys Enter
capture "MONTH TO BE GRAPHED" "$work/picker"
tmux -L "$socket" send-keys 4
capture "miles run this month" "$pictures/terminal-month-graph.txt"
tmux -L "$socket" send-keys x
capture "To end," "$work/menu"
tmux -L "$socket" send-keys m
capture "JAN  FEB" "$pictures/terminal-year-graph.txt"
tmux -L "$socket" send-keys x
capture "To end," "$work/menu"
tmux -L "$socket" send-keys c
capture "IN MINUTES" "$work/race"
tmux -L "$socket" send-keys -l 19.8
tmux -L "$socket" send-keys Enter
capture "10K" "$work/distance"
tmux -L "$socket" send-keys a
capture "(Run the 880" "$pictures/terminal-coaching-advice.txt"
ls "$pictures"/terminal-*.txt
