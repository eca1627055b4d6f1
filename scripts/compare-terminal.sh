#!/usr/bin/env bash
# Runs the program of two builds in a terminal (a detached tmux session of its own) through the
# same keys and compares every byte each writes to the terminal, and the pane after each step.
# For a change that must change nothing a runner sees: OLD_PROGRAM built from the commit before
# it, NEW_PROGRAM from after. Each step waits until the pane shows its text and holds still, so
# that the program waits for the next key and the bytes do not depend on the machine's speed.
# Usage: scripts/compare-terminal.sh [-v] OLD_PROGRAM NEW_PROGRAM
#   (PROGRAM: a build's stridemonitor; needs tmux; about a minute)
set -uo pipefail
verbose=0
if [ "${1:-}" = -v ]; then
  verbose=1
  shift
fi
if [ $# -ne 2 ]; then
  sed -n '7,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
files=$(cd "$(dirname "$0")/../tests/files" && pwd)
work=$(mktemp -d)
socket="sm-compare-$$"
unset TMUX
tmux_() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
# The year folder is a file system of its own where one can be mounted (as root), so that the
# free space the file screens show moves only with what the program writes there.
mkdir "$work/run"
mounted=0
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64m tmpfs "$work/run" 2> /dev/null; then
  mounted=1
else
  echo "note: the year folder is on a shared disk; a \"Bytes free\" row may differ" >&2
fi
finish() {
  tmux_ kill-server > /dev/null 2>&1
  [ "$mounted" = 1 ] && umount "$work/run"
  rm -rf "$work"
}
trap finish EXIT

# Waits until the pane shows TEXT and then holds still for 0.2 s; false after about 10 s.
settle() {
  local text=$1 tries=200 still=0
  tmux_ capture-pane -p -e -t 0 > "$work/pane"
  while [ "$tries" -gt 0 ]; do
    sleep 0.05
    tmux_ capture-pane -p -e -t 0 > "$work/pane.next"
    if grep -qF -- "$text" "$work/pane.next" && cmp -s "$work/pane" "$work/pane.next"; then
      still=$((still + 1))
      [ "$still" -ge 4 ] && return 0
    else
      still=0
    fi
    mv "$work/pane.next" "$work/pane"
    tries=$((tries - 1))
  done
  return 1
}

# play OUT PROGRAM TERM LANG STEPS...: the program in a pane of 80 x 25; each step is "KEYS|TEXT"
# (tmux send-keys arguments, or !COMMAND for another tmux command on the pane, then the text the
# screen it leads to shows); the year folder holds 88.DAT (or tests/files/$year88 under that
# name) and 90.DAT; OUT.bytes gets every
# byte written to the pane, OUT.panes the pane after each step, OUT.status the exit status.
play() {
  local out=$1 program=$2 term=$3 lang=$4 step keys text n=0
  shift 4
  rm -f "$work/go" "$work/status"
  find "$work/run" -mindepth 1 -delete
  cp "$files/${year88:-88.DAT}" "$work/run/88.DAT"
  cp "$files/terminal_90.DAT" "$work/run/90.DAT"
  : > "$out.bytes"
  : > "$out.panes"
  tmux_ kill-server > /dev/null 2>&1
  tmux_ new-session -d -x 80 -y 25 -c "$work/run" \
    "until [ -e '$work/go' ]; do sleep 0.02; done; env -u DISPLAY -u WAYLAND_DISPLAY TERM=$term LANG=$lang LC_ALL= TZ=UTC '$program'; echo \$? > '$work/status'; sleep 30" \; \
    set-option remain-on-exit on > /dev/null
  tmux_ pipe-pane -O -t 0 "cat >> '$out.bytes'"
  : > "$work/go"
  for step in "$@"; do
    n=$((n + 1))
    keys=${step%%|*}
    text=${step#*|}
    # shellcheck disable=SC2086 # the keys are send-keys' arguments, or a tmux command after !
    case $keys in
      "") ;;
      !*) tmux_ ${keys#!} -t 0 ;;
      *) tmux_ send-keys -t 0 $keys ;;
    esac
    if [ "$text" = "(end)" ]; then
      local tries=200
      while [ ! -s "$work/status" ] && [ "$tries" -gt 0 ]; do
        sleep 0.05
        tries=$((tries - 1))
      done
      sleep 0.2
    elif ! settle "$text"; then
      echo "  step $n ($keys) did not show '$text'" >> "$out.panes"
    fi
    { echo "--- step $n: $keys"; tmux_ capture-pane -p -e -t 0; } >> "$out.panes"
  done
  cat "$work/status" > "$out.status" 2> /dev/null
  tmux_ kill-server > /dev/null 2>&1
}

count=0 fails=0
# compare NAME TERM LANG STEPS...: one walk with both programs.
compare() {
  local name=$1 term=$2 lang=$3 part differs=0
  shift 3
  count=$((count + 1))
  play "$work/old" "$old" "$term" "$lang" "$@"
  play "$work/new" "$new" "$term" "$lang" "$@"
  # A walk that lost its way compares little: say so.
  grep -h 'did not show' "$work/old.panes" "$work/new.panes" | sort -u
  for part in bytes panes status; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      [ "$differs" = 0 ] && echo "DIFFERS: $name"
      differs=1
      echo "  $part: $(stat -c %s "$work/old.$part") bytes before, $(stat -c %s "$work/new.$part") after"
      if [ "$part" = bytes ]; then
        # Where they part, as text: the bytes around the first difference.
        local at
        at=$(cmp "$work/old.bytes" "$work/new.bytes" | sed -n 's/.* byte \([0-9]*\),.*/\1/p')
        at=${at:-1}
        for which in old new; do
          echo "    $which from byte $((at > 40 ? at - 40 : 1)):"
          tail -c +$((at > 40 ? at - 40 : 1)) "$work/$which.bytes" | head -c 160 | cat -v | sed 's/^/      /'
          echo
        done
      else
        diff "$work/old.$part" "$work/new.$part" | head -20 | sed 's/^/    /'
      fi
    fi
  done
  if [ "$differs" = 1 ]; then
    fails=$((fails + 1))
    # SM_COMPARE_KEEP=FOLDER keeps what both wrote for a closer look.
    if [ -n "${SM_COMPARE_KEEP:-}" ]; then
      mkdir -p "$SM_COMPARE_KEEP/$count"
      cp "$work"/old.* "$work"/new.* "$SM_COMPARE_KEEP/$count/"
    fi
  elif [ "$verbose" = 1 ]; then
    echo "same: $name: $(stat -c %s "$work/new.bytes") bytes, status $(cat "$work/new.status")"
  fi
}

menu='x|For coaching advice,'
# The first screen, the menu, a click (an SGR mouse report, press and release) on its row of
# the month table, the table, the month graph, the year graph, the entry form up to its
# confirmation, the coaching advice, the terminal made larger and too small and back, a year
# question answered with a year that has no file, and the end.
click=$'-l \e[<0;30;13M\e[<0;30;13m'
walk=("|TYPE ANY KEY TO CONTINUE" "x|STRIDEMONITOR Version 4.1"
  "$click|Enter the last two digits of the year" "8 8 Enter|MONTH TO BE GRAPHED"
  "3|MONTH'S TOTAL MILES" "$menu" "G|MONTH TO BE GRAPHED" "3|miles run this month" "$menu" "M|JAN  FEB" "$menu" "R|RACING" "$menu"
  "A|Enter the last two digits" "8 8 Enter|TRAINING RUN" "T Enter|MONTH" "6 Enter|" "2 5 Enter|" "6 . 2 Enter|"
  "4 5 Enter|" "3 0 Enter|RUN TYPE" "R|For coaching advice," "C|IN MINUTES"
  "1 9 . 8 Enter|10K" "A|(Run the 880" "$menu"
  "!resize-window -x 100 -y 29|For coaching advice," "!resize-window -x 70 -y 25|this one is 70"
  "!resize-window -x 80 -y 25|For coaching advice," "G|Enter the last two digits of the year"
  "7 7 Enter|Press N to open a new year" "Escape|For coaching advice," "E|(end)")
short=("|TYPE ANY KEY TO CONTINUE" "x|STRIDEMONITOR Version 4.1"
  "G|Enter the last two digits of the year" "8 8 Enter|MONTH TO BE GRAPHED" "3|miles run this month"
  "$menu" "M|JAN  FEB" "$menu" "E|(end)")
# Where no mouse reports come the month is typed with Enter.
typed=("${short[@]}")
typed[4]="3 Enter|miles run this month"
for lang in C.UTF-8 C; do
  compare "tmux-256color, $lang, the walk" tmux-256color "$lang" "${walk[@]}"
done
for term in screen-256color xterm xterm-256color; do
  compare "$term, C.UTF-8" "$term" C.UTF-8 "${short[@]}"
done
for term in vt100 linux; do
  compare "$term, C.UTF-8" "$term" C.UTF-8 "${typed[@]}"
done
# The error screen, and its line on standard error once the terminal is given back.
year88=reader_bad_number.DAT compare "the error screen" tmux-256color C.UTF-8 \
  "|TYPE ANY KEY TO CONTINUE" "x|STRIDEMONITOR Version 4.1" "T|Enter the last two digits" \
  "8 8 Enter|ERROR IN OPERATION" "x|(end)"
echo "$count walks, $fails differ"
[ "$fails" = 0 ]
