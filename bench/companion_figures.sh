#!/usr/bin/env bash
# The companions of one or more builds side by side: each one's size (as built and stripped, as
# the package ships it), the shared libraries the loader maps for it (LD_DEBUG=files), and its
# start-up (`--version`) timed beside /bin/true in one interleaved run, so that a drift of the
# machine's speed falls on every command alike. Medians of ROUNDS rounds (default 300).
# Usage: bench/companion_figures.sh [-n ROUNDS] LABEL=BUILD_FOLDER...   (Release builds)
set -euo pipefail
rounds=300
if [ "${1:-}" = -n ]; then
  rounds=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-n ROUNDS] LABEL=BUILD_FOLDER..." >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

labels=() commands=(/bin/true)
echo "| build | companion | bytes | stripped | shared libraries mapped |"
echo "| --- | --- | ---: | ---: | --- |"
for pair in "$@"; do
  label=${pair%%=*}
  build=${pair#*=}
  for companion in import export report; do
    program=$build/stridemonitor-$companion
    strip -o "$scratch/stripped" "$program"
    mapped=$(LD_DEBUG=files "$program" --version 2>&1 >/dev/null |
      sed -n -E 's/.*file=([^ ]+) \[0\];  generating link map/\1/p' | sort -u)
    echo "| $label | $companion | $(stat -c %s "$program") | $(stat -c %s "$scratch/stripped") |" \
      "$(wc -l <<<"$mapped"): $(tr '\n' ' ' <<<"$mapped" | sed 's/ $//') |"
    labels+=("$label $companion")
    commands+=("$program")
  done
done

# One round runs every command once, in order; each time is the wall time of one start and exit.
for ((round = 0; round < rounds; round++)); do
  for index in "${!commands[@]}"; do
    start=$EPOCHREALTIME
    "${commands[$index]}" --version >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    echo "$((${end/./} - ${start/./}))" >>"$scratch/$index"
  done
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
floor=$(median "$scratch/0")
echo
echo "start-up, median of $rounds interleaved rounds: /bin/true $(awk -v t="$floor" 'BEGIN { printf "%.2f", t / 1000 }') ms"
echo "| build | companion | start-up | beside /bin/true |"
echo "| --- | --- | ---: | ---: |"
for index in "${!labels[@]}"; do
  time=$(median "$scratch/$((index + 1))")
  read -r label companion <<<"${labels[$index]}"
  awk -v t="$time" -v f="$floor" -v l="$label" -v c="$companion" \
    'BEGIN { printf "| %s | %s | %.2f ms | %.2f |\n", l, c, t / 1000, t / f }'
done
