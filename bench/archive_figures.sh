#!/usr/bin/env bash
# Figures for the import of a service's whole export, each beside its floor in the same round:
# a Garmin-sized export (a zip holding a zip of 8,000 FIT files, 130 of them runs, the rest
# monitoring files, and the summaries) against bsdtar reading every member at every depth, and
# the same export unpacked to a folder against cat of its files; with the peak memory of the
# archive's import beside its largest member.
# Usage: bench/archive_figures.sh [build-dir] [rounds]   (needs python3, bsdtar and GNU time)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import io, json, os, random, struct, sys, zipfile
# The FIT CRC (CRC-16/ARC) a byte at a time.
table = []
for n in range(256):
    c = n
    for _ in range(8):
        c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    table.append(c)
def crc(data, c=0):
    for b in data:
        c = (c >> 8) ^ table[(c ^ b) & 0xFF]
    return c
def fit(records):
    header = struct.pack('<BBHI', 14, 0x20, 2132, len(records)) + b'.FIT'
    header += struct.pack('<H', crc(header))
    body = header + records
    return body + struct.pack('<H', crc(body))
fit_epoch = 631065600
def file_id(kind, created):
    # local 0: file_id (0): type (0, enum), time_created (4, uint32)
    return (bytes([0x40, 0, 0]) + struct.pack('<HB', 0, 2) + bytes([0, 1, 0, 4, 4, 0x86]) +
            bytes([0, kind]) + struct.pack('<I', created))
def run(n, start):
    seconds = 1800 + n % 100 * 37
    metres = 5000 + n % 100 * 61
    out = file_id(4, start)
    # local 1: record (20): timestamp (253), distance (5, centimetres), heart rate (3)
    out += bytes([0x41, 0, 0]) + struct.pack('<HB', 20, 3) + bytes([253, 4, 0x86, 5, 4, 0x86, 3, 1, 2])
    for s in range(0, seconds, 2):
        out += bytes([1]) + struct.pack('<IIB', start + s, metres * 100 * s // seconds, 140 + s % 20)
    # local 2: session (18): start_time (2), sport (5), total_timer_time (8), total_distance (9)
    out += bytes([0x42, 0, 0]) + struct.pack('<HB', 18, 4) + bytes([2, 4, 0x86, 5, 1, 0, 8, 4, 0x86, 9, 4, 0x86])
    out += bytes([2]) + struct.pack('<IBII', start, 1, seconds * 1000, metres * 100)
    return fit(out)
def monitoring(n, start):
    out = file_id(32, start)
    # local 1: monitoring (55): timestamp (253), cycles (3), active time (4)
    out += bytes([0x41, 0, 0]) + struct.pack('<HB', 55, 3) + bytes([253, 4, 0x86, 3, 4, 0x86, 4, 4, 0x86])
    for m in range(150 + n % 100):
        out += bytes([1]) + struct.pack('<III', start + m * 60, m * 7, m * 3)
    return fit(out)
work = sys.argv[1]
random.seed(24)
members = []
summaries = []
runs = set(random.sample(range(8000), 130))
for n in range(8000):
    start = 1767261600 + n * 4000 - fit_epoch
    if n in runs:
        members.append(('%d_ACTIVITY.fit' % n, run(n, start)))
        summaries.append({'activityId': n, 'activityType': 'running',
                          'startTimeGmt': (start + fit_epoch) * 1000.0,
                          'startTimeLocal': (start + fit_epoch - 18000) * 1000.0,
                          'distance': (5000 + n % 100 * 61) * 100.0,
                          'duration': (1800 + n % 100 * 37) * 1000.0})
    else:
        members.append(('%d_WELLNESS.fit' % n, monitoring(n, start)))
inner = io.BytesIO()
with zipfile.ZipFile(inner, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in members:
        z.writestr(name, data)
part = 'DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip'
fitness = 'DI_CONNECT/DI-Connect-Fitness/runner_0_summarizedActivities.json'
with zipfile.ZipFile(os.path.join(work, 'export.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(part, inner.getvalue())
    z.writestr(fitness, json.dumps([{'summarizedActivitiesExport': summaries}]))
# The same export unpacked, the inner zip too, as a folder of files.
folder = os.path.join(work, 'unpacked', os.path.dirname(part), 'UploadedFiles_0-_Part1')
os.makedirs(folder)
for name, data in members:
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
os.makedirs(os.path.join(work, 'unpacked', os.path.dirname(fitness)))
with open(os.path.join(work, 'unpacked', fitness), 'w') as f:
    json.dump([{'summarizedActivitiesExport': summaries}], f)
largest = max(len(inner.getvalue()), max(len(d) for _, d in members))
with open(os.path.join(work, 'sizes.txt'), 'w') as f:
    f.write('export.zip %d bytes; inner zip %d bytes; largest FIT file %d bytes; '
            '8,000 FIT files %d bytes\n' % (os.path.getsize(os.path.join(work, 'export.zip')),
            len(inner.getvalue()), max(len(d) for _, d in members), sum(len(d) for _, d in members)))
PY
cat "$work/sizes.txt"
part=DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip

# "milliseconds peak-KiB" of one command line (run by bash), its output thrown away.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time.txt" bash -c "$1" > /dev/null 2>> "$work/stderr.txt" || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )).$(( (end - start) / 100000 % 10 ))" "$(tail -1 "$work/time.txt")"
}

import="$build/stridemonitor-import"
printf '%-44s %10s %10s\n' "round: command" "ms" "peak KiB"
for round in $(seq "$rounds"); do
  printf '%-44s %10s %10s\n' "$round: bsdtar -xOf outer inner | bsdtar -xOf -" \
    $(measure "bsdtar -xOf '$work/export.zip' '$part' | bsdtar -xOf - > /dev/null")
  rm -rf "$work/years" && mkdir "$work/years"
  printf '%-44s %10s %10s\n' "$round: import --dry-run export.zip" \
    $(measure "'$import' --dry-run --dir '$work/years' '$work/export.zip'")
  printf '%-44s %10s %10s\n' "$round: import export.zip" \
    $(measure "'$import' --dir '$work/years' '$work/export.zip'")
  printf '%-44s %10s %10s\n' "$round: cat of the unpacked files" \
    $(measure "find '$work/unpacked' -type f -print0 | sort -z | xargs -0 cat > /dev/null")
  rm -rf "$work/years" && mkdir "$work/years"
  printf '%-44s %10s %10s\n' "$round: import --dry-run unpacked/" \
    $(measure "'$import' --dry-run --dir '$work/years' '$work/unpacked'")
done
# The counts must be 130 runs and 7,870 FIT files that are not activities, and no other file.
echo "the counts of the last dry run:"
"$import" --dry-run --dir "$work/years" "$work/export.zip" | grep -E '^passed over  |would be added'
