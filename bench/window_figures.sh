#!/usr/bin/env bash
# The window's figures: time to the first frame, idle CPU at the menu, peak resident memory.
# Usage: bench/window_figures.sh [PROGRAM]   (needs xvfb, xdotool, gcc); the locale is the
# caller's (LC_ALL=C.UTF-8 or LC_ALL=C); FIRST_FRAME_ONLY=1 stops after the first frames;
# RUNS=N launches N times (5 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/stridemonitor}")
. "$here/bench/probe_display.sh"

runs=${RUNS:-5}
for run in $(seq "$runs"); do
  (cd "$work" && PROBE_T0_NS=$(date +%s%N) LD_PRELOAD="$work/probe.so" exec "$program") 2>"$work/first$run.log" &
  app=$!
  timeout 10 xdotool search --sync --class '^stridemonitor$' >/dev/null
  sleep 0.5
  grep -h 'first frame' "$work/first$run.log" || true
  kill "$app"; wait "$app" 2>/dev/null || true
  sleep 0.5  # let the server finish with the last client before the next start
done

# The floor: /bin/true launched the same way, from the same clock reading to its end.
for run in $(seq "$runs"); do
  t0=$(date +%s%N); /bin/true; t1=$(date +%s%N)
  echo "floor: /bin/true after $(awk "BEGIN {printf \"%.1f\", ($t1 - $t0) / 1e6}") ms"
done
[ "${FIRST_FRAME_ONLY:-}" = 1 ] && exit 0

(cd "$work" && exec "$program") &
app=$!
window=$(timeout 10 xdotool search --sync --class '^stridemonitor$' | head -n 1)
xdotool windowfocus "$window"; sleep 0.3
xdotool key x; sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$app/status"; }
before=$(ticks); wakes=$(switches)
sleep 10
after=$(ticks); wakes_after=$(switches)
hz=$(getconf CLK_TCK)
echo "idle at the menu over 10 s: $((after - before)) ticks of 1/$hz s ($(awk "BEGIN {printf \"%.2f\", ($after - $before) * 100 / $hz / 10}") % of a core), $((wakes_after - wakes)) wake-ups"
xdotool mousemove 700 600; sleep 0.2; xdotool mousemove 700 450; sleep 0.2
grep -E 'VmHWM|VmRSS' "/proc/$app/status"
