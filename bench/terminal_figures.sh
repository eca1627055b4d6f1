#!/usr/bin/env bash
# Figures of the program in a terminal, under tmux: CPU while the menu waits (beside
# `sleep 10`), the bytes the program writes to the terminal for the first screen, the menu,
# moving the bar one row and a month graph (beside the bytes of the same screens as plain text,
# and beside another build's bytes when one is given), and the time from start to the first
# drawn screen (beside /bin/echo and `vim -u NONE`, started and watched the same way), and
# beside each of the title, the menu and the graph the bytes of tmux's own redraw of it.
# Usage: bench/terminal_figures.sh [PROGRAM [OTHER_PROGRAM]]   (default build/stridemonitor)
#   SM_FIGURES_LANG sets the locale the program runs in (C.UTF-8 unless given; C for ASCII).
set -euo pipefail
program=$(realpath "${1:-build/stridemonitor}")
lang=${SM_FIGURES_LANG:-C.UTF-8}
other=${2:+$(realpath "$2")}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
mkdir -p "$work/run"
cp "$root/docs/shots/88.DAT" "$work/run/"
socket="sm-figures-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

# tmux's own redraw of the pane: a client of the program's tmux attached in an 80 x 25 pane of a
# second tmux, under xterm's description (which erases in the background colour), whose
# bytes that pane's output hands on.
outer="$socket-outer"
outer_() { tmux -L "$outer" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; outer_ kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The pane starts COMMAND... after a pause in which its output is piped to FILE, and the
# client that redraws it is attached.
start_piped() {
  local file=$1
  shift
  : >"$file"
  tmux_ new-session -d -x 80 -y 25 -c "$work/run" "sleep 0.5; exec $*"
  tmux_ set -g status off
  tmux_ pipe-pane -O -t 0 "cat >>'$file'"
  : >"$work/redraw"
  outer_ new-session -d -x 80 -y 25 \
    "env -u TMUX TERM=xterm-256color tmux -L '$socket' attach -t 0"
  outer_ set -g status off
  outer_ pipe-pane -O -t 0 "cat >>'$work/redraw'"
}

# The bytes tmux's client writes to redraw the whole screen as it stands.
redraw() {
  local before
  before=$(bytes "$work/redraw")
  tmux_ refresh-client
  sleep 0.3
  echo $(($(bytes "$work/redraw") - before))
}

wait_for() {
  local text=$1 tries=200
  while ! tmux_ capture-pane -p -t 0 | grep -qF -- "$text"; do
    sleep 0.05
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "no '$text' on the pane" >&2; exit 1; }
  done
  sleep 0.3
}

bytes() { stat -c %s "$1"; }
plain() { tmux_ capture-pane -p -t 0 | wc -c; }

# Bytes of PROGRAM: the title, then the menu, then the pointer one row down over the menu,
# then April's month graph, then the year's graph; sets title, menu, move, graph, year and their
# plain-text floors.
measure_bytes() {
  start_piped "$work/out" "env -u DISPLAY -u WAYLAND_DISPLAY LANG=$lang '$1'"
  wait_for "TYPE ANY KEY TO CONTINUE"
  tmux_ send-keys -t 0 -l $'\e[<35;30;11M'
  sleep 0.3
  title=$(bytes "$work/out")
  title_redraw=$(redraw)
  tmux_ send-keys -t 0 x
  wait_for "For coaching advice,"
  menu=$(($(bytes "$work/out") - title))
  menu_plain=$(plain)
  menu_redraw=$(redraw)
  local before
  before=$(bytes "$work/out")
  tmux_ send-keys -t 0 -l $'\e[<35;30;12M'
  sleep 0.5
  move=$(($(bytes "$work/out") - before))
  # The floor of a move: the two rows whose bar went and came, as plain text.
  rows_plain=$(tmux_ capture-pane -p -t 0 | sed -n 11,12p | wc -c)
  tmux_ send-keys -t 0 G
  wait_for "Enter the last two digits"
  tmux_ send-keys -t 0 8 8 Enter
  wait_for "MONTH TO BE GRAPHED"
  before=$(bytes "$work/out")
  tmux_ send-keys -t 0 4
  wait_for "miles run this month"
  graph=$(($(bytes "$work/out") - before))
  graph_plain=$(plain)
  graph_redraw=$(redraw)
  tmux_ send-keys -t 0 x
  wait_for "For coaching advice,"
  before=$(bytes "$work/out")
  tmux_ send-keys -t 0 M
  wait_for "JAN  FEB"
  year=$(($(bytes "$work/out") - before))
  year_plain=$(plain)
  year_redraw=$(redraw)
}

if [ -n "$other" ]; then
  measure_bytes "$other"
  other_figures=("$title" "$menu" "$move" "$graph" "$year")
  tmux_ kill-server
  outer_ kill-server >/dev/null 2>&1 || true
  # A server told to end may still answer for a moment, as one going away.
  sleep 0.5
fi
measure_bytes "$program"
outer_ kill-server >/dev/null 2>&1 || true

# Idle CPU: utime + stime of the program over 10 s at the menu, and of `sleep 10`.
pid=$(tmux_ display-message -p -t 0 '#{pane_pid}')
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cpu0=$(ticks "$pid")
# The floor runs a little longer, so that it is still there to be read at the end.
sleep 10.5 &
sleeper=$!
sleep_start=$(ticks "$sleeper")
sleep 10
cpu1=$(ticks "$pid")
sleep_end=$(ticks "$sleeper")
wait "$sleeper" || true
tmux_ kill-server
sleep 0.2

# First screen: the time from exec to the first bytes of "CONTINUE" on the pane's output.
cat >"$work/stamp.py" <<'PY'
import os, sys, time
open(sys.argv[1], "w").write(str(time.clock_gettime_ns(time.CLOCK_MONOTONIC)))
os.execvp(sys.argv[2], sys.argv[2:])
PY
cat >"$work/watch.py" <<'PY'
import sys, time
seen = b""
while True:
    chunk = sys.stdin.buffer.read1(65536)
    if not chunk:
        break
    seen += chunk
    if b"CONTINUE" in seen:
        open(sys.argv[1], "w").write(str(time.clock_gettime_ns(time.CLOCK_MONOTONIC)))
        break
sys.stdin.buffer.read()
PY
first_screen() {
  rm -f "$work/t0" "$work/t1"
  tmux_ new-session -d -x 80 -y 25 -c "$work/run" \
    "sleep 0.5; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 python3 '$work/stamp.py' '$work/t0' $*; sleep 5"
  tmux_ pipe-pane -O -t 0 "python3 '$work/watch.py' '$work/t1'"
  local tries=200
  while [ ! -s "$work/t1" ] && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
  echo $((($(cat "$work/t1") - $(cat "$work/t0")) / 100000))
  tmux_ kill-server >/dev/null 2>&1 || true
  sleep 0.2
}
echo CONTINUE >"$work/run/continue.txt"
program_times=()
floor_times=()
vim_times=()
for round in 1 2 3 4 5; do
  program_times+=("$(first_screen "'$program'")")
  floor_times+=("$(first_screen /bin/echo CONTINUE)")
  if command -v vim >/dev/null; then
    vim_times+=("$(first_screen vim -u NONE continue.txt)")
  fi
done
tenths() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

beside() { [ -n "$other" ] && echo " (the other build: $1)"; }
echo "bytes written for the title:              $title (tmux's own redraw: $title_redraw)$(beside "${other_figures[0]:-}")"
echo "bytes written for the menu:               $menu (plain text of the screen: $menu_plain; tmux's own redraw: $menu_redraw)$(beside "${other_figures[1]:-}")"
echo "bytes written for the bar one row down:   $move (plain text of its two rows: $rows_plain)$(beside "${other_figures[2]:-}")"
echo "bytes written for April's month graph:    $graph (plain text of the screen: $graph_plain; tmux's own redraw: $graph_redraw)$(beside "${other_figures[3]:-}")"
echo "bytes written for the year's graph:       $year (plain text of the screen: $year_plain; tmux's own redraw: $year_redraw)$(beside "${other_figures[4]:-}")"
echo "CPU while the menu waits, 10 s:           $((cpu1 - cpu0)) ticks (sleep 10: $((sleep_end - sleep_start)) ticks; $(getconf CLK_TCK) ticks a second)"
echo "start to the first drawn screen, ms:      $(for t in "${program_times[@]}"; do tenths "$t"; echo -n ' '; done)(median $(tenths "$(median "${program_times[@]}")"))"
echo "/bin/echo the same way, ms:               $(for t in "${floor_times[@]}"; do tenths "$t"; echo -n ' '; done)(median $(tenths "$(median "${floor_times[@]}")"))"
if [ ${#vim_times[@]} -gt 0 ]; then
  echo "vim -u NONE the same way, ms:             $(for t in "${vim_times[@]}"; do tenths "$t"; echo -n ' '; done)(median $(tenths "$(median "${vim_times[@]}")"))"
fi
