#!/bin/sh
# The crash-state test's size and time: how many states it builds and checks, and the wall
# time of its run beside the floor of the same test binary started with no test to run, in
# ROUNDS interleaved rounds (10 unless given).
# Usage: bench/crash_state_figures.sh [BUILD_DIR] [ROUNDS]   (BUILD_DIR: build unless given)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
rounds=${2:-10}
case $build in /*) ;; *) build=$here/$build ;; esac
tests=$build/stridemonitor_tests
[ -x "$tests" ] || { echo "no $tests: build with -DSM_TESTS=ON first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
ms() { echo "$1 $2" | awk '{ printf "%.1f\n", ($2 - $1) / 1e6 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

round=1
while [ "$round" -le "$rounds" ]; do
    start=$(now)
    "$tests" --gtest_filter='CrashStates.*' > "$work/out.txt"
    end=$(now)
    ms "$start" "$end" >> "$work/test.txt"
    start=$(now)
    "$tests" --gtest_filter='CrashStates.noSuchTest' > /dev/null
    end=$(now)
    ms "$start" "$end" >> "$work/floor.txt"
    round=$((round + 1))
done

states=$(awk '/crash states/ { sum += $1 } END { print sum }' "$work/out.txt")
grep 'crash states' "$work/out.txt"
test_ms=$(median < "$work/test.txt")
floor_ms=$(median < "$work/floor.txt")
echo "$states states checked: $test_ms ms (median of $rounds); floor, the binary with no test: $floor_ms ms"
echo "$test_ms $floor_ms $states" | awk '{ printf "ratio %.1f; %.2f ms a state above the floor\n", $1 / $2, ($1 - $2) / $3 }'
