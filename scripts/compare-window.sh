#!/usr/bin/env bash
# Runs the program of two builds in its X window (a private Xvfb, no window manager) through the
# same keys and compares the window's pixels after each step. For a change that must change
# nothing a runner sees: OLD_PROGRAM built from the commit before it, NEW_PROGRAM from after.
# Each step waits until the window shows its text and two dumps in a row are alike.
# Usage: scripts/compare-window.sh [-v] OLD_PROGRAM NEW_PROGRAM PROBE
#   PROGRAM: a build's stridemonitor; PROBE: a build's window_probe (SM_TESTS=ON), which reads a
#   dump back as text; needs Xvfb, xdotool and xwd.
set -uo pipefail
verbose=0
if [ "${1:-}" = -v ]; then
  verbose=1
  shift
fi
if [ $# -ne 3 ]; then
  sed -n '6,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
probe=$(realpath "$3")
files=$(cd "$(dirname "$0")/../tests/files" && pwd)
work=$(mktemp -d)
app='' xvfb=''
finish() {
  [ -n "$app" ] && kill -KILL "$app" 2> /dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT
xdotool() { timeout 10 xdotool "$@"; }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# Dumps the window into $1.xwd and its text into $1.txt.
dump() {
  timeout 10 xwd -id "$window" -silent > "$1.xwd" 2> /dev/null && "$probe" text "$1.xwd" > "$1.txt"
}

# play OUT PROGRAM STEPS...: each step "KEYS|TEXT", KEYS xdotool's arguments (or empty), TEXT
# what the window then shows; OUT.steps gets each step's dump's checksum and text.
play() {
  local out=$1 program=$2 step keys text n=0 tries
  shift 2
  rm -rf "$work/run"
  mkdir -p "$work/run"
  cp "$files/88.DAT" "$work/run/"
  : > "$out.steps"
  (cd "$work/run" && exec env -u WAYLAND_DISPLAY TZ=UTC "$program" --window) > "$out.log" 2>&1 &
  app=$!
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --class '^stridemonitor$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  xdotool windowfocus --sync "$window" > /dev/null 2>&1
  for step in "$@"; do
    n=$((n + 1))
    keys=${step%%|*}
    text=${step#*|}
    # shellcheck disable=SC2086 # xdotool's arguments
    [ -n "$keys" ] && xdotool $keys
    if [ "$text" = "(end)" ]; then
      for _ in $(seq 200); do kill -0 "$app" 2> /dev/null || break; sleep 0.05; done
      wait "$app"
      echo "--- step $n: $keys: status $?" >> "$out.steps"
      app=
      continue
    fi
    tries=200
    dump "$work/a"
    while [ "$tries" -gt 0 ]; do
      sleep 0.1
      dump "$work/b"
      grep -qF -- "$text" "$work/b.txt" && cmp -s "$work/a.xwd" "$work/b.xwd" && break
      mv "$work/b.xwd" "$work/a.xwd"
      tries=$((tries - 1))
    done
    [ "$tries" -gt 0 ] || echo "  step $n ($keys) did not show '$text'" >&2
    { echo "--- step $n: $keys: $(md5sum < "$work/b.xwd" | cut -c1-32)"; cat "$work/b.txt"; } >> "$out.steps"
  done
  [ -n "$app" ] && { kill "$app"; wait "$app"; app=; }
}

count=0 fails=0
compare() {
  local name=$1
  shift
  count=$((count + 1))
  play "$work/old" "$old" "$@"
  play "$work/new" "$new" "$@"
  if cmp -s "$work/old.steps" "$work/new.steps" && cmp -s "$work/old.log" "$work/new.log"; then
    [ "$verbose" = 1 ] && echo "same: $name: $(grep -c '^--- step' "$work/new.steps") steps"
  else
    fails=$((fails + 1))
    echo "DIFFERS: $name"
    diff "$work/old.steps" "$work/new.steps" | head -20 | sed 's/^/    /'
    diff "$work/old.log" "$work/new.log" | head -5 | sed 's/^/    /'
  fi
}

menu='key x|For coaching advice,'
question='Enter the last two digits of the year'
# A key held on the title (its repeats dropped), the menu, the year question edited with every
# editing key and chords of Ctrl and Alt, a month graph and table, the year graph, the entry
# form, the window made full-screen and back, and the end.
compare "the walk" "|TYPE ANY KEY TO CONTINUE" "keydown a sleep 1.2 keyup a|STRIDEMONITOR Version 4.1" \
  "key G|$question" "type 789|$question" "key BackSpace|$question" "key Left|$question" \
  "key Delete|$question" "key Home|$question" "key End|$question" "key ctrl+h|$question" \
  "key alt+a|$question" "key ctrl+a|$question" "key ctrl+alt+q|$question" "key KP_Decimal|$question" \
  "key BackSpace BackSpace BackSpace BackSpace|$question" "type 88|$question" \
  "key Return|MONTH TO BE GRAPHED" "key 3|miles run this month" "$menu" \
  "key T|MONTH" "key 4|MONTH'S" "$menu" "key M|JAN  FEB" "$menu" "key R|RACING" "$menu" \
  "key A|$question" "type 88|$question" "key Return|TRAINING RUN" "type T|" "key Return|MONTH" \
  "type 6|" "key Return|DAY" "type 25|" "key Return|MILES" "type 6.2|" "key Return|" \
  "type 45|" "key Return|" "type 30|" "key Return|RUN TYPE" "key R|For coaching advice," \
  "key F11|For coaching advice," "key F11|For coaching advice," "key alt+Return|For coaching advice," \
  "key alt+Return|For coaching advice," "key E|(end)"
echo "$count walks, $fails differ"
[ "$fails" = 0 ]
