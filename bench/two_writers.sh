#!/bin/sh
# Two programs adding to one year file at once: two scripted runners, each typing ENTRIES
# entries (500 unless given) into 88.DAT in one folder. Checks that every line of both is
# there once and whole, and gives the time beside one runner typing the same entries alone.
# Then the wait for a lock that another program holds: the CPU time of the five seconds.
# Usage: bench/two_writers.sh [BUILD_DIR] [ENTRIES]   (BUILD_DIR: build unless given)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
entries=${2:-500}
case $build in /*) ;; *) build=$here/$build ;; esac
replay=$build/stridemonitor-replay
[ -x "$replay" ] || { echo "no $replay: build first" >&2; exit 1; }
command -v flock > /dev/null || { echo "flock (util-linux) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The n-th entry's month, day and minutes: 28 days to a month, twelve months, then the minutes
# count up, so that every entry is a real date and no two lines are alike.
month() { echo $(( ($1 - 1) / 28 % 12 + 1 )); }
day_of() { echo $(( ($1 - 1) % 28 + 1 )); }
minutes() { echo $(( 20 + ($1 - 1) / 336 )); }

# script KIND: the form for year 88, then ENTRIES entries of that kind, one a day.
script() {
    {
        printf 'key x\nkey a\nline 88\n'
        day=1
        while [ "$day" -le "$entries" ]; do
            printf 'line %s\nline %d\nline %d\nline 3\nline %d\nline 0\nkey C\n' "$1" \
                "$(month "$day")" "$(day_of "$day")" "$(minutes "$day")"
            if [ "$day" -lt "$entries" ]; then printf 'key A\n'; else printf 'key R\nkey E\n'; fi
            day=$((day + 1))
        done
    } > "$work/$1.script"
}
expected() {
    for kind in "$@"; do
        day=1
        while [ "$day" -le "$entries" ]; do
            printf '%s, %d  %d 88 3  %d  0 \r\n' "$kind" "$(month "$day")" "$(day_of "$day")" \
                "$(minutes "$day")"
            day=$((day + 1))
        done
    done | sort
}
now() { date +%s.%N; }
elapsed() { echo "$1 $2" | awk '{ printf "%.2f", $2 - $1 }'; }

script T
script R

# One runner alone: the floor.
mkdir "$work/alone"
start=$(now)
(cd "$work/alone" && "$replay" --no-mouse "$work/T.script")
alone=$(elapsed "$start" "$(now)")
expected T > "$work/alone.expected"
sort "$work/alone/88.DAT" | cmp -s - "$work/alone.expected" || { echo "alone: lines differ" >&2; exit 1; }

# Two at once in one folder.
mkdir "$work/both"
start=$(now)
(cd "$work/both" && "$replay" --no-mouse "$work/T.script") &
first=$!
(cd "$work/both" && "$replay" --no-mouse "$work/R.script") &
second=$!
wait "$first"
wait "$second"
both=$(elapsed "$start" "$(now)")
expected T R > "$work/both.expected"
lines=$(wc -l < "$work/both/88.DAT")
if sort "$work/both/88.DAT" | cmp -s - "$work/both.expected"; then
    whole="all $((entries * 2)) lines present, each once and whole"
else
    whole="LINES LOST OR BROKEN"
fi
echo "two runners, $entries entries each: $both s ($lines lines; $whole)"
echo "one runner, $entries entries alone: $alone s; ratio $(echo "$alone $both" | awk '{ printf "%.2f", $2 / $1 }')"

# The wait for a lock another program holds, then the in-use screen and Q.
mkdir "$work/held"
: > "$work/held/88.DAT"
printf 'key x\nkey a\nline 88\nshot busy\nkey q\n' > "$work/held.script"
flock "$work/held/88.DAT" sleep 8 &
holder=$!
sleep 0.5
start=$(now)
# shellcheck disable=SC2016
cpu=$(cd "$work/held" && sh -c '"$1" --no-mouse --shots . "$2" 2> /dev/null; times' sh \
    "$replay" "$work/held.script" | tail -1)
waited=$(elapsed "$start" "$(now)")
kill "$holder" 2> /dev/null || true
shown=$(sed -n 12p "$work/held/busy.txt" | cut -c1-46)
echo "lock held elsewhere: $waited s until the screen '$shown'; child CPU (user sys): $cpu"
start=$(now)
/bin/true
echo "floor: /bin/true $(elapsed "$start" "$(now)") s"
