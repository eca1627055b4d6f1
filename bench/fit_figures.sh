#!/usr/bin/env bash
# Figures for the FIT reader on files built to hurt it and on real-sized runs: the importer
# (a dry run, so that only the reading and the checks count) over each file, beside the floor
# of reading it (each file read whole and its FIT CRC worked out, fit_crc_floor.c) and `cat`,
# wall time by GNU time and the peak resident memory (%M) of each, round by round; with an
# older importer given, that one once over each file as well.
# Usage: bench/fit_figures.sh build-dir [rounds [older-import-binary]]
#   (build-dir built with -DSM_BENCHMARKS=ON, for make_fit_files and stridemonitor-import;
#   needs GNU time and a C compiler)
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-5}
older=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/fit_crc_floor" "$here/fit_crc_floor.c"
mkdir -p "$work/files/runs" "$work/years"
"$build/make_fit_files" "$work/files"

# "milliseconds peak-KiB" of one command, its output thrown away: the clock around it, and
# GNU time's peak (its last line; a status other than 0 puts a line before it).
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>>"$work/stderr.txt" || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )).$(( (end - start) / 100000 % 10 )) $(tail -n 1 "$work/time.txt")"
}

files=(records_and_sessions.fit empty_sessions.fit cap_20000.fit cap_200000.fit
  cap_2000000.fit dense_records.fit runs)
printf '%-24s %8s %-6s %10s %10s %10s %10s %10s %10s\n' file MB round import_ms import_KiB \
  floor_ms floor_KiB cat_ms cat_KiB
for file in "${files[@]}"; do
  path=$work/files/$file
  if [ -d "$path" ]; then
    inputs=("$path"/*)
    size=$(cat "${inputs[@]}" | wc -c)
  else
    inputs=("$path")
    size=$(stat -c %s "$path")
  fi
  mb=$(awk -v s="$size" 'BEGIN { printf "%.2f", s / 1e6 }')
  for round in $(seq "$rounds"); do
    read -r import_s import_k < <(measure "$build/stridemonitor-import" --dry-run --dir "$work/years" "$path")
    read -r floor_s floor_k < <(measure "$work/fit_crc_floor" "${inputs[@]}")
    read -r cat_s cat_k < <(measure cat "${inputs[@]}")
    printf '%-24s %8s %-6s %10s %10s %10s %10s %10s %10s\n' "$file" "$mb" "$round" \
      "$import_s" "$import_k" "$floor_s" "$floor_k" "$cat_s" "$cat_k"
  done
  if [ -n "$older" ]; then
    read -r old_s old_k < <(measure "$older" --dry-run --dir "$work/years" "$path")
    printf '%-24s %8s %-6s %10s %10s\n' "$file" "$mb" older "$old_s" "$old_k"
  fi
done
echo "(import = this importer's dry run, floor = fit_crc_floor over the same bytes; wall time by"
echo " the clock, peak resident KiB by GNU time)"
echo "what the importer said of each file, once:"
for file in "${files[@]}"; do
  printf '%s: ' "$file"
  "$build/stridemonitor-import" --dry-run --dir "$work/years" "$work/files/$file" 2>&1 |
    tail -n 1 | sed "s|$work/files/||g" || true
done
