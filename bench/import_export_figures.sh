#!/usr/bin/env bash
# Figures for the importer and the exporter, each beside cat over the same bytes: importing
# 1,000 FIT activity files into an empty folder (and the dry run, which writes nothing), and
# exporting a year file of 32766 entries. Time and peak memory from /usr/bin/time -v.
# Usage: bench/import_export_figures.sh [build-dir] [rounds]   (needs python3 and GNU time)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1,000 FIT files of one session each, a day apart from 2026-01-01 on, 5 to 15 km.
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
    # definition of local message 0 as a session (18): start_time, total_timer_time, distance
    records = bytes([0x40, 0, 0]) + struct.pack('<HB', 18, 3) + bytes([2, 4, 0x86, 8, 4, 0x86, 9, 4, 0x86])
    records += bytes([0]) + struct.pack('<III', start, 1800000 + n * 997, 500000 + n * 1000)
    header = struct.pack('<BBHI', 14, 0x20, 2132, len(records)) + b'.FIT'
    header += struct.pack('<H', crc(header))
    body = header + records
    with open(os.path.join(sys.argv[1], 'run%04d.fit' % n), 'wb') as f:
        f.write(body + struct.pack('<H', crc(body)))
PY

# A year file of 32766 entries, the most one may hold.
awk 'BEGIN { for (i = 0; i < 32766; i++)
  printf "T, %d  %d 26 6.2  %d  30 \r\n", i % 12 + 1, i % 28 + 1, 30 + i % 60 }' > "$work/26.DAT"

# "milliseconds peak-KiB" of one command, its output thrown away: the wall time by the clock
# around GNU time (whose own figure has 10 ms steps), the same start-up cost for every line.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time.txt" "$@" > /dev/null 2>> "$work/stderr.txt" || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )).$(( (end - start) / 100000 % 10 ))" "$(tail -1 "$work/time.txt")"
}

printf '%-34s %10s %10s\n' "round: command" "ms" "peak KiB"
for round in $(seq "$rounds"); do
  printf '%-34s %10s %10s\n' "$round: cat of the 1000 files" $(measure cat "$work"/runs/*)
  rm -rf "$work/years" && mkdir "$work/years"
  printf '%-34s %10s %10s\n' "$round: import --dry-run" \
    $(measure "$build/stridemonitor-import" --dry-run --dir "$work/years" "$work/runs")
  printf '%-34s %10s %10s\n' "$round: import" \
    $(measure "$build/stridemonitor-import" --dir "$work/years" "$work/runs")
  printf '%-34s %10s %10s\n' "$round: 1000 lines, each flushed" \
    $(measure python3 -c 'import os
fd = os.open(os.path.join(os.sys.argv[1], "floor.DAT"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
for _ in range(1000):
    os.write(fd, b"T, 3  5 26 6.21  45  30 \r\n"); os.fsync(fd)' "$work")
  printf '%-34s %10s %10s\n' "$round: import again (all skipped)" \
    $(measure "$build/stridemonitor-import" --dir "$work/years" "$work/runs")
  printf '%-34s %10s %10s\n' "$round: cat of 26.DAT" $(measure cat "$work/26.DAT")
  printf '%-34s %10s %10s\n' "$round: export of 26.DAT" \
    $(measure "$build/stridemonitor-export" --dir "$work" 26)
done
echo "lines in the year file after the imports: $(cat "$work"/years/*.DAT | wc -l)"
