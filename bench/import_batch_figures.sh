#!/usr/bin/env bash
# Figures for reading 1,000 FIT files of a watch and importing them: a dry run over the files and the real
# import of them into an empty folder, by this build's importer and by an older one, beside
# the floor of reading the files (each read whole and its FIT CRC worked out with a byte
# table) in the same rounds; then the flushes to the disk the real import made, counted by
# strace.
# Usage: bench/import_batch_figures.sh build-dir older-import-binary [rounds]
#   (needs python3, a C compiler and strace; the older binary is made, for example, by
#   git archive OLD | tar -x -C /tmp/old && cmake -S /tmp/old -B /tmp/old/build -G Ninja
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSM_WITH_SDL=OFF && cmake --build /tmp/old/build
#   --target stridemonitor-import)
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
older=$(realpath "${2:?older stridemonitor-import}")
rounds=${3:-7}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/fit_crc_floor" "$here/fit_crc_floor.c"

# 1,000 FIT activity files as a watch writes them, 8 hours apart from 2026-01-01 on: a file id
# that names an activity, one record a second for 30 to 60 minutes (a full timestamp every
# 30 s and compressed ones between, with distance, heart rate and cadence; 21 to 42 KiB a
# file), then the running session.
python3 - "$work/runs" <<'PY'
import os, struct, sys
table = []
for i in range(256):
    r = i
    for _ in range(8):
        r = (r >> 1) ^ 0xA001 if r & 1 else r >> 1
    table.append(r)
def crc(data, c=0):
    for b in data:
        c = (c >> 8) ^ table[(c ^ b) & 0xFF]
    return c
os.makedirs(sys.argv[1])
fit_epoch = 631065600
for n in range(1000):
    start = 1767261600 + n * 86400 // 3 - fit_epoch
    seconds = 1800 + (n * 997) % 1800
    out = bytearray()
    out += bytes([0x40, 0, 0]) + struct.pack('<HB', 0, 1) + bytes([0, 1, 0]) + bytes([0, 4])
    # local 1: timestamp, distance, heart rate, cadence; local 2: the same without timestamp
    out += bytes([0x41, 0, 0]) + struct.pack('<HB', 20, 4) + bytes([253, 4, 0x86, 5, 4, 0x86, 3, 1, 2, 4, 1, 2])
    out += bytes([0x42, 0, 0]) + struct.pack('<HB', 20, 3) + bytes([5, 4, 0x86, 3, 1, 2, 4, 1, 2])
    for second in range(seconds):
        time = start + second
        centimetres = 280 * second
        if second % 30 == 0:
            out += bytes([1]) + struct.pack('<IIBB', time, centimetres, 150, 88)
        else:
            out += bytes([0x80 | (2 << 5) | (time & 0x1F)]) + struct.pack('<IBB', centimetres, 150, 88)
    out += bytes([0x43, 0, 0]) + struct.pack('<HB', 18, 4)
    out += bytes([2, 4, 0x86, 8, 4, 0x86, 9, 4, 0x86, 5, 1, 0])
    out += bytes([3]) + struct.pack('<IIIB', start, seconds * 1000, 280 * seconds, 1)
    header = struct.pack('<BBHI', 14, 0x20, 2132, len(out)) + b'.FIT'
    header += struct.pack('<H', crc(header))
    body = header + bytes(out)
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

printf '%-6s %8s %8s %8s %8s %8s   %s\n' round crc dry old-dry import old-imp \
  "dry/crc old-dry/crc import/crc old-import/crc"
for round in $(seq "$rounds"); do
  crc=$(measure "$work/fit_crc_floor" "$work"/runs/*)
  rm -rf "$work/years" && mkdir "$work/years"
  dry=$(measure "$build/stridemonitor-import" --dry-run --dir "$work/years" "$work/runs")
  oldDry=$(measure "$older" --dry-run --dir "$work/years" "$work/runs")
  import=$(measure "$build/stridemonitor-import" --dir "$work/years" "$work/runs")
  rm -rf "$work/years" && mkdir "$work/years"
  oldImport=$(measure "$older" --dir "$work/years" "$work/runs")
  printf '%-6s %8s %8s %8s %8s %8s   %s\n' "$round" "$crc" "$dry" "$oldDry" "$import" \
    "$oldImport" "$(awk -v c="$crc" -v d="$dry" -v e="$oldDry" -v i="$import" -v o="$oldImport" \
      'BEGIN { printf "%.2f %.2f %.2f %.2f", d / c, e / c, i / c, o / c }')"
done
echo "(ms: crc = the FIT CRC floor over the files, dry = this build's --dry-run into an empty"
echo " folder, import = this build's import into an empty folder, old = the older importer)"
rm -rf "$work/years" && mkdir "$work/years"
strace -f -c -e trace=fsync,fdatasync -o "$work/syncs.txt" \
  "$build/stridemonitor-import" --dir "$work/years" "$work/runs" > "$work/import.txt"
echo "this import: $(tail -1 "$work/import.txt"); lines in the year files:" \
  "$(cat "$work"/years/*.DAT | wc -l), in the record: $(wc -l < "$work/years/imports.csv")"
echo "its flushes: $(awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } END { print n + 0 }' \
  "$work/syncs.txt")"
rm -rf "$work/years" && mkdir "$work/years"
strace -f -c -e trace=fsync,fdatasync -o "$work/syncs.txt" \
  "$older" --dir "$work/years" "$work/runs" > /dev/null
echo "the older import's flushes: $(awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } \
  END { print n + 0 }' "$work/syncs.txt")"
