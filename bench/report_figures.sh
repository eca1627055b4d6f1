#!/usr/bin/env bash
# Figures for the report program: each report over ten year files of two runs a day (7,300
# entries, 2016 to 2025), as its table, its chart (--chart) and its picture (--svg), beside the
# export of the same ten files and beside /bin/true and cat over the same bytes, all in one run. The wall time is the mean of a batch of runs by the
# clock around them; the peak memory is GNU time's maximum resident set of one run.
# The start of a companion alone is its --version. With OTHER-build-dir, that build's export,
# reports and start are measured in the same rounds.
# Usage: bench/report_figures.sh [build-dir] [rounds] [runs-a-batch] [OTHER-build-dir]
#   (needs GNU time)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
batch=${3:-20}
other=${4:+$(cd "$4" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two runs on each of the first 365 days of every year, a race every Sunday-ish seventh day.
for year in $(seq 16 25); do
  awk -v year="$year" 'BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", days, " ")
    n = 0
    for (month = 1; month <= 12; month++)
      for (day = 1; day <= days[month] && n < 365; day++) {
        n++
        printf "T, %d  %d %s %.1f  %d  %d \r\n", month, day, year, 4 + n % 7, 30 + n % 25, n % 60
        kind = n % 7 == 0 ? "R" : "T"
        printf "%s, %d  %d %s %.3f  %d  %d \r\n", kind, month, day, year, 3.107 + n % 3, 18 + n % 9, n % 60
      }
  }' > "$work/$year.DAT"
done
years=$(seq 16 25)

# The mean milliseconds of `batch` runs, output thrown away.
mean_ms() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$batch"); do "$@" > /dev/null 2>&1 || true; done
  end=$(date +%s%N)
  printf '%d.%02d\n' $(( (end - start) / batch / 1000000 )) $(( (end - start) / batch / 10000 % 100 ))
}
peak_kib() {
  /usr/bin/time -f '%M' -o "$work/time.txt" "$@" > /dev/null 2>&1 || true
  tail -1 "$work/time.txt"
}
line() {
  local label=$1
  shift
  printf '%-40s %10s %10s\n' "$label" "$(mean_ms "$@")" "$(peak_kib "$@")"
}

echo "entries: $(cat "$work"/*.DAT | wc -l) in $(ls "$work"/*.DAT | wc -l) files"
printf '%-40s %10s %10s\n' "round: command" "ms" "peak KiB"
cd "$work"
for round in $(seq "$rounds"); do
  line "$round: /bin/true" /bin/true
  line "$round: cat of the ten files" cat $(for y in $years; do echo "$y.DAT"; done)
  for dir in "$build" ${other:+"$other"}; do
    tag=""
    [ "$dir" = "$build" ] || tag=" (other)"
    line "$round: report --version$tag" "$dir/stridemonitor-report" --version
    # shellcheck disable=SC2086
    line "$round: export$tag" "$dir/stridemonitor-export" $years
    for report in weeks months records load days eddington; do
      line "$round: report $report$tag" "$dir/stridemonitor-report" "$report"
      [ "$report" != records ] || continue
      line "$round: report --chart $report$tag" "$dir/stridemonitor-report" --chart "$report"
      line "$round: report --svg $report$tag" "$dir/stridemonitor-report" --svg "$work/chart.svg" "$report"
    done
    line "$round: report --json weeks$tag" "$dir/stridemonitor-report" --json weeks
    line "$round: report --goal 2000 months$tag" "$dir/stridemonitor-report" --goal 2000 months
  done
done
