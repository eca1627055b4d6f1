#!/usr/bin/env bash
# Launch to the first frame for several variants side by side: each round launches every
# variant once, and a bare X window ("bare"), in an order that turns from round to round, and
# /bin/true as the floor, all under one Xvfb; then the median, the lowest and the highest of
# each, and the median's ratio to the floor's.
# Usage: bench/first_frame_compare.sh ROUNDS LABEL=COMMAND...   (COMMAND is split at blanks:
# `base=build-before/stridemonitor 'nobus=env DBUS_SESSION_BUS_ADDRESS=disabled: build-rel/stridemonitor'`);
# the locale is the caller's; WAIT=probe waits for the probe's note alone, without xdotool.
# SERVER=fresh and WM=openbox set up the display as bench/probe_display.sh says.
# Needs xvfb, xdotool and gcc (and openbox with xprop for WM=openbox).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=$1
shift
labels=()
commands=()
for variant in "$@"; do
  labels+=("${variant%%=*}")
  commands+=("${variant#*=}")
done
. "$here/bench/probe_display.sh"
# A second floor, launched as the variants are: a bare X window of the program's size, shown
# once (bench/bare_x_window.c), for what any program pays the server for its first frame.
gcc -O2 -o "$work/bare_x_window" "$here/bench/bare_x_window.c" -lX11
labels+=(bare)
commands+=("$work/bare_x_window")

# One launch, timed as bench/window_figures.sh times it: from a clock reading taken just
# before the launch to the probe's note of the first frame.
launch() {
  local log=$work/launch.log
  local -a command
  read -r -a command <<<"$1"
  # The program starts in a scratch folder: paths given from here are made absolute.
  for j in "${!command[@]}"; do
    [ -e "${command[$j]}" ] && command[$j]=$(realpath "${command[$j]}")
  done
  : >"$log"
  (cd "$work" && PROBE_T0_NS=$(date +%s%N) LD_PRELOAD="$work/probe.so" exec "${command[@]}") 2>"$log" &
  app=$!
  # As bench/window_figures.sh waits: xdotool looks for the window from the launch on (with
  # WAIT=probe, only the probe's note is waited for), then half a second.
  if [ "${WAIT:-}" = probe ]; then
    for _ in $(seq 400); do grep -q 'first frame' "$log" && break; sleep 0.02; done
  else
    timeout 10 xdotool search --sync --class '^stridemonitor$' >/dev/null || true
  fi
  sleep 0.5
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  sed -n 's/^first frame after \([0-9.]*\) ms$/\1/p' "$log" | head -n 1
  sleep 0.5  # let the server finish with the last client before the next start
}

count=${#labels[@]}
for ((round = 0; round < rounds; ++round)); do
  for ((k = 0; k < count; ++k)); do
    i=$(((round + k) % count))
    figure=$(launch "${commands[$i]}")
    echo "${labels[$i]} ${figure:-none}" >>"$work/figures"
  done
  t0=$(date +%s%N); /bin/true; t1=$(date +%s%N)
  echo "floor $(awk "BEGIN {printf \"%.1f\", ($t1 - $t0) / 1e6}")" >>"$work/figures"
done

awk '
  $2 == "none" { missed[$1]++; next }
  { n[$1]++; v[$1, n[$1]] = $2 }
  END {
    for (label in n) {
      m = n[label]
      for (i = 1; i <= m; i++) s[i] = v[label, i]
      for (i = 2; i <= m; i++) { x = s[i]; j = i - 1; while (j > 0 && s[j] > x) { s[j + 1] = s[j]; j-- } s[j + 1] = x }
      median[label] = m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
      low[label] = s[1]; high[label] = s[m]
      q1[label] = s[int((m + 3) / 4)]; q3[label] = s[int((3 * m + 1) / 4)]
    }
    for (label in n)
      printf "%-12s runs %3d  median %6.1f ms  quartiles %6.1f to %6.1f  range %6.1f to %6.1f  %5.1f x floor%s\n",
        label, n[label], median[label], q1[label], q3[label], low[label], high[label],
        median[label] / median["floor"], missed[label] ? "  (" missed[label] " without a frame)" : ""
  }' "$work/figures" | sort
