# Shared steps of the window tests, sourced by each: a private Xvfb (with openbox as the window
# manager when asked), the program in a scratch folder, and waits that poll against a deadline
# so that a busy machine only makes them slower, never wrong.
# The sourcing script is called as: SCRIPT PROGRAM PROBE SHOT_FOLDER
set -euo pipefail
program=$1
probe=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/run"
app=
xvfb=
wm=
window=

cleanup() {
  if [ -n "$app" ]; then
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An X client left without an answer is stopped, so that it fails a step (or a wait tries
# again) instead of hanging the test.
xdotool() { timeout 10 xdotool "$@"; }
xwd() { timeout 10 xwd "$@"; }
xwininfo() { timeout 10 xwininfo "$@"; }

fail() {
  echo "FAILED: $*"
  [ -s "$work/program.log" ] && { echo "--- program output"; tail -n 40 "$work/program.log"; }
  [ -s "$work/wm.log" ] && { echo "--- window manager output"; tail -n 20 "$work/wm.log"; }
  exit 1
}

# Runs COMMAND... until it succeeds, for at most SECONDS.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while [ "$tries" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  return 1
}

# Starts Xvfb on a display number it picks itself; with "openbox", a window manager too.
start_display() {
  exec 3>"$work/display"
  # Without -noreset the server starts over whenever its last client leaves, as between two
  # runs of the program or two xdotool calls, and refuses or drops connections meanwhile.
  Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  wait_until 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  wait_until 10 xdpyinfo || fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
  if [ "${1:-}" = openbox ]; then
    # Its startup command runs once it manages windows; a window mapped before that, while
    # it already names itself on the root, can be missed for good.
    openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/wm.log" 2>&1 &
    wm=$!
    wait_until 10 test -e "$work/openbox-ready" || fail "openbox did not start"
  fi
}

# Starts the program in the scratch folder, behind an optional wrapper command (valgrind), and
# waits for its window.
start_program() {
  (cd "$work/run" && exec "$@" "$program") >"$work/program.log" 2>&1 &
  app=$!
  window=
  local tries=1200
  while [ -z "$window" ] && [ "$tries" -gt 0 ]; do
    kill -0 "$app" 2>/dev/null || fail "the program ended before its window appeared"
    window=$(xdotool search --onlyvisible --class '^stridemonitor$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] || sleep 0.05
    tries=$((tries - 1))
  done
  [ -n "$window" ] || { xwininfo -root -tree; fail "no window appeared"; }
  wait_until 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}

# The window (or with "root" the whole screen) read back as text, into SHOTS/NAME.txt.
read_screen() {
  local name=$1 what=${2:-window}
  local target=(-id "$window")
  [ "$what" = root ] && target=(-root)
  xwd "${target[@]}" -silent >"$shots/$name.xwd" 2>/dev/null &&
    "$probe" text "$shots/$name.xwd" >"$shots/$name.txt"
}

screen_shows() {
  read_screen "$1" "$3" && grep -qF -- "$2" "$shots/$1.txt"
}

# Waits until the window shows TEXT; the last reading is kept as SHOTS/NAME.txt.
wait_screen() {
  local name=$1 text=$2 what=${3:-window} seconds=${4:-10}
  wait_until "$seconds" screen_shows "$name" "$text" "$what" && return 0
  echo "--- the screen as last read:"
  cat "$shots/$name.txt" 2>/dev/null || true
  fail "the screen did not show '$text' ($name)"
}

# Row ROW (1 to 25) of the last reading NAME.
screen_row() {
  sed -n "$(($2 + 1))p" "$shots/$1.txt"
}

# Client-area geometry of the window: x y width height.
window_geometry() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

geometry_is() {
  [ "$(window_geometry)" = "$1" ]
}

# Moves the pointer to the middle of canvas pixel (X, Y) as the window shows it.
move_canvas() {
  local x=$1 y=$2 geometry w h bw bh bx by
  geometry=$(window_geometry)
  read -r _ _ w h <<<"$geometry"
  if [ $((w * 3)) -gt $((h * 4)) ]; then bw=$((h * 4 / 3)); bh=$h; else bw=$w; bh=$((w * 3 / 4)); fi
  bx=$(((w - bw) / 2))
  by=$(((h - bh) / 2))
  xdotool mousemove --window "$window" $((bx + (2 * x + 1) * bw / 1280)) $((by + (2 * y + 1) * bh / 400))
}

# Clicks at canvas pixel (X, Y). The pointer first moves off it and back: a screen that placed
# the pointer itself (the menu puts it on its first row) reads that place until the real
# pointer moves.
click_canvas() {
  move_canvas $(($1 + 4)) "$2"
  move_canvas "$1" "$2"
  xdotool click 1
}

# Waits for the program to end; its exit status goes to $status.
wait_exit() {
  local seconds=${1:-10}
  wait_until "$seconds" sh -c "! kill -0 $app" || fail "the program did not end"
  set +e
  wait "$app"
  status=$?
  set -e
  app=
}
