#!/usr/bin/env bash
# Figures for the import with its record of what was added: 1,000 FIT runs imported into an
# empty folder by this build's importer (each entry's line and its record line flushed to the
# disk, every check made under the year file's lock) beside an importer built from an older
# commit, which kept no record, and beside 1,000 lines appended and flushed one by one (the
# floor of the writing); then the same folder imported again, where every run is known by the
# record and nothing is added, beside the floor of reading the files (each read whole and its
# FIT CRC worked out), with the files the second import opened counted by strace.
# Usage: bench/import_record_figures.sh build-dir older-import-binary [rounds]
#   (needs python3, a C compiler and strace; the older binary is made, for example, by
#   git archive OLD | tar -x -C /tmp/old && cmake -S /tmp/old -B /tmp/old/build -G Ninja
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSM_WITH_SDL=OFF && cmake --build /tmp/old/build
#   --target stridemonitor-import)
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
older=$(realpath "${2:?older stridemonitor-import}")
rounds=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/fsync_appends_floor" "$here/fsync_appends_floor.c"
cc -O2 -o "$work/fit_crc_floor" "$here/fit_crc_floor.c"

# 1,000 FIT activity files of one running session each, 8 hours apart from 2026-01-01 on,
# 5 to 15 km: a file id that names an activity, then the session with its sport.
python3 - "$work/runs" <<'PY'
import os, struct, sys
table = [0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
         0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400]
def crc(data, c=0):
    for b in data:
        t = table[c & 0xF]; c = ((c >> 4) & 0x0FFF) ^ t ^ table[b & 0xF]
        t = table[c & 0xF]; c = ((c >> 4) & 0x0FFF) ^ t ^ table[(b >> 4) & 0xF]
    return c
os.makedirs(sys.argv[1])
fit_epoch = 631065600
for n in range(1000):
    start = 1767261600 + n * 86400 // 3 - fit_epoch
    records = bytes([0x40, 0, 0]) + struct.pack('<HB', 0, 1) + bytes([0, 1, 0]) + bytes([0, 4])
    records += bytes([0x41, 0, 0]) + struct.pack('<HB', 18, 4)
    records += bytes([2, 4, 0x86, 8, 4, 0x86, 9, 4, 0x86, 5, 1, 0])
    records += bytes([1]) + struct.pack('<IIIB', start, 1800000 + n * 997, 500000 + n * 1000, 1)
    header = struct.pack('<BBHI', 14, 0x20, 2132, len(records)) + b'.FIT'
    header += struct.pack('<H', crc(header))
    body = header + records
    with open(os.path.join(sys.argv[1], 'run%04d.fit' % n), 'wb') as f:
        f.write(body + struct.pack('<H', crc(body)))
PY

# Milliseconds of one command, its output thrown away.
measure() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>> "$work/stderr.txt" || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )).$(( (end - start) / 100000 % 10 ))"
}

printf '%-8s %10s %10s %10s %10s %10s   %s\n' round floor older record crc again \
  "record/older record/floor again/crc"
for round in $(seq "$rounds"); do
  rm -f "$work/floor.DAT"
  floor=$(measure "$work/fsync_appends_floor" "$work/floor.DAT" 1000)
  rm -rf "$work/old" && mkdir "$work/old"
  old=$(measure "$older" --dir "$work/old" "$work/runs")
  rm -rf "$work/years" && mkdir "$work/years"
  new=$(measure "$build/stridemonitor-import" --dir "$work/years" "$work/runs")
  crc=$(measure "$work/fit_crc_floor" "$work"/runs/*)
  again=$(measure "$build/stridemonitor-import" --dir "$work/years" "$work/runs")
  printf '%-8s %10s %10s %10s %10s %10s   %s\n' "$round" "$floor" "$old" "$new" "$crc" \
    "$again" "$(awk -v a="$new" -v b="$old" -v c="$floor" -v d="$again" -v e="$crc" \
      'BEGIN { printf "%.2f %.2f %.2f", a / b, a / c, d / e }')"
done
echo "(ms: floor = 1000 lines each flushed, older = the older import, record = this import,"
echo " crc = the FIT CRC floor over the files, again = this import of the same folder again)"
echo "lines in the year files: $(cat "$work"/years/*.DAT | wc -l)," \
  "lines in the record: $(wc -l < "$work/years/imports.csv")"
strace -f -e trace=open,openat -o "$work/opens.txt" \
  "$build/stridemonitor-import" --dir "$work/years" "$work/runs" > "$work/again.txt"
echo "the import again: $(tail -1 "$work/again.txt")"
echo "files it opened: $(grep -c '/runs/run[0-9]*\.fit' "$work/opens.txt") activity files," \
  "$(grep -c '[0-9][0-9]\.DAT"' "$work/opens.txt") year file opens," \
  "$(grep -c 'imports\.csv"' "$work/opens.txt") record opens"
