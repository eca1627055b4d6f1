#!/usr/bin/env bash
# Runs two importers over the same scenarios and compares everything each leaves: standard
# output, standard error, the exit status and every file of the year folder, after a first
# import and after a second of the same files. For a change to the importer that must change
# nothing a runner sees: OLD built from the commit before it, NEW from after.
# Usage: scripts/compare-importers.sh OLD/stridemonitor-import NEW/stridemonitor-import
#   (needs python3 and flock; under a minute, 20 s of it the waits for locks held)
set -uo pipefail
old=$(realpath "${1:?older stridemonitor-import}")
new=$(realpath "${2:?newer stridemonitor-import}")
fixtures=$(cd "$(dirname "$0")/../tests/files" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/in

# Activity files of every kind the import meets: runs, a run read twice in two formats, rides
# and their twins that name no sport, fragments, runs too fast, a route without times, tables
# with alike rows and bad rows, files of no activity, FIT files of a watch's folder, a gzip
# file, a zip; the tests' own activity files beside them.
python3 - "$work" "$fixtures" <<'PY'
import os, struct, sys, gzip, zipfile, shutil, datetime
out = sys.argv[1]
fixtures = sys.argv[2]
inp = os.path.join(out, 'in'); os.makedirs(inp)

def iso(t): return datetime.datetime.utcfromtimestamp(t).strftime('%Y-%m-%dT%H:%M:%SZ')
def gpx(name, start, seconds, metres, typ=None, points=None):
    # a straight line north: 1e-5 deg lat ~ 1.11 m
    n = points or 10
    deg = metres / 111195.0
    pts = ''.join('<trkpt lat="%.7f" lon="0.0"><time>%s</time></trkpt>\n' % (50 + deg * i / (n - 1), iso(start + seconds * i // (n - 1))) for i in range(n))
    t = '<type>%s</type>' % typ if typ else ''
    open(os.path.join(inp, name), 'w').write('<?xml version="1.0"?>\n<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk>%s<trkseg>\n%s</trkseg></trk></gpx>\n' % (t, pts))
def tcx(name, acts):
    body = ''
    for sport, start, seconds, metres in acts:
        body += '<Activity Sport="%s"><Id>%s</Id><Lap StartTime="%s"><TotalTimeSeconds>%s</TotalTimeSeconds><DistanceMeters>%s</DistanceMeters></Lap></Activity>\n' % (sport, iso(start), iso(start), seconds, metres)
    open(os.path.join(inp, name), 'w').write('<?xml version="1.0"?>\n<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2"><Activities>\n%s</Activities></TrainingCenterDatabase>\n' % body)

T0 = 1772694000  # 2026-03-05 07:00 UTC
gpx('a_run.gpx', T0, 2730, 10000)
gpx('a_run_again.gpx', T0 + 30, 2725, 10050)            # twin within the window
gpx('b_ride.gpx', T0 + 86400, 3600, 30000, 'cycling')
gpx('b_ride_nosport.gpx', T0 + 86400 + 20, 3600, 30100)  # twin of the ride, no sport
gpx('c_short.gpx', T0 + 2 * 86400, 40, 100)
gpx('d_fast.gpx', T0 + 3 * 86400, 600, 10000)             # too fast, names nothing
gpx('d_fast_run.gpx', T0 + 4 * 86400, 600, 10000, 'running')
gpx('e_newyear.gpx', 1767227400, 1800, 5000)              # 2026-01-01 00:30 UTC
gpx('f_2025.gpx', 1735700000 + 86400 * 100, 3000, 8000)
gpx('g_2027.gpx', 1798761600 + 86400 * 40, 1500, 4000)
gpx('h_esc\\name.gpx', T0 + 5 * 86400, 1500, 4000, 'walk\x1b[31m')
open(os.path.join(inp, 'route.gpx'), 'w').write('<?xml version="1.0"?><gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><rte><rtept lat="1" lon="1"/><rtept lat="1.1" lon="1"/></rte></gpx>')
tcx('laps.tcx', [('Running', T0 + 30, 2731, 10001), ('Biking', T0 + 7 * 86400, 3000, 20000), ('Other', T0 + 8 * 86400, 1800, 5000), ('Swimming', T0 + 9 * 86400, 1800, 0)])
open(os.path.join(inp, 'table.csv'), 'w').write('date,miles,minutes,seconds,kind\n2026-03-10,3.1,25,0,T\n2026-03-10,3.1,25,0,T\n2026-03-11,5,40,0,R\n2026-02-30,3,20,0,T\n2026-03-12,abc,20,0,\n')
open(os.path.join(inp, 'notes.txt'), 'w').write('nothing here\n')
open(os.path.join(inp, 'empty.gpx'), 'w').write('<?xml version="1.0"?><gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"></gpx>')
# FIT sessions
table = [0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400]
def crc(data, c=0):
    for b in data:
        t = table[c & 0xF]; c = ((c >> 4) & 0x0FFF) ^ t ^ table[b & 0xF]
        t = table[c & 0xF]; c = ((c >> 4) & 0x0FFF) ^ t ^ table[(b >> 4) & 0xF]
    return c
def fit(path, start, ms, cm):
    fe = 631065600
    records = bytes([0x40, 0, 0]) + struct.pack('<HB', 18, 3) + bytes([2, 4, 0x86, 8, 4, 0x86, 9, 4, 0x86])
    records += bytes([0]) + struct.pack('<III', start - fe, ms, cm)
    header = struct.pack('<BBHI', 14, 0x20, 2132, len(records)) + b'.FIT'
    header += struct.pack('<H', crc(header))
    body = header + records
    open(path, 'wb').write(body + struct.pack('<H', crc(body)))
os.makedirs(os.path.join(inp, 'watch/sub'))
for n in range(30):
    fit(os.path.join(inp, 'watch', 'run%02d.fit' % n), T0 + 20 * 86400 + n * 30000, 1500000 + n * 997, 400000 + n * 1000)
fit(os.path.join(inp, 'watch/sub', 'dup.fit'), T0 + 60, 2731000, 1000200)
open(os.path.join(inp, 'watch', 'settings.bin'), 'wb').write(b'\x00' * 20)
with open(os.path.join(inp, 'watch', 'run00.fit'), 'rb') as f:
    gzip.open(os.path.join(inp, 'packed.fit.gz'), 'wb').write(f.read())
with zipfile.ZipFile(os.path.join(inp, 'bundle.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.write(os.path.join(inp, 'a_run.gpx'), 'x/a_run.gpx')
    z.write(os.path.join(inp, 'laps.tcx'), 'laps.tcx')
    z.writestr('readme.txt', 'hello')
    z.write(os.path.join(inp, 'watch', 'run05.fit'), 'w/run05.fit')
for f in os.listdir(fixtures):
    if f.endswith(('.gpx', '.tcx', '.csv')):
        shutil.copy(os.path.join(fixtures, f), os.path.join(inp, 'fx_' + f))
# full year
with open(os.path.join(out, 'full26.DAT'), 'w') as f:
    for i in range(32766):
        f.write('T, %d  %d 26 6.2  %d  30 \r\n' % (i % 12 + 1, i % 28 + 1, 30 + i % 60))
PY

fails=0 count=0
# The year folder $1 as scenario $2 starts it. (As root, readonly and rofile are as entries.)
setup() {
  local d=$1 s=$2
  rm -rf "$d"; mkdir -p "$d"
  case $s in
    empty) ;;
    entries) printf 'T, 3  5 26 6.21  45  30 \r\nT, 3  10 26 3.1  25  0 \r\nR, 3  11 26 5  40  0 \r\n' > "$d/26.DAT" ;;
    full4) printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/2026.DAT" ;;
    two) printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/2026.DAT"; printf 'T, 3  6 26 6.21  45  30 \r\n' > "$d/26.DAT" ;;
    bad) printf 'T, 3  5 26 6.21  45  30 \r\nT, 3  x 26 1 1 1 \r\n' > "$d/26.DAT" ;;
    cut) printf 'T, 3  5 26 6.21  45  30 \r\nT, 3  6 26 6.21  45  3' > "$d/26.DAT" ;;
    record) printf 'start,seconds,metres,year_file,source,sport\n2026-03-05T07:00:00Z,2730,10000,26.DAT,a.gpx,run\ngarbage line\n2026-03-06T07:00:00Z,3600,30000,,b.gpx,cycling\n2026-03-25T00:00:00Z,1500,4000,26.DAT changed by hand,x.gpx,run\n' > "$d/imports.csv"
            printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/26.DAT" ;;
    recordgone) printf 'start,seconds,metres,year_file,source,sport\n2026-03-05T07:00:00Z,2730,10000,26.DAT,a.gpx,run\n2026-01-01T00:30:00Z,1800,5000,25.DAT,e.gpx,run\n' > "$d/imports.csv" ;;
    recorddir) mkdir "$d/imports.csv" ;;
    full) cp "$work/full26.DAT" "$d/26.DAT" ;;
    readonly) printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/26.DAT"; chmod 555 "$d" ;;
    dir25) mkdir "$d/25.DAT"; ln -s nowhere "$d/27.DAT"; printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/26.dat" ;;
    rofile) printf 'T, 3  5 26 6.21  45  30 \r\n' > "$d/26.DAT"; chmod 444 "$d/26.DAT" ;;
  esac
}
# Every file of a year folder by name and content, for the comparison.
snapshot() {
  (cd "$1" && find . -type f | sort | while read -r file; do
    echo "$file $(md5sum < "$file" | cut -c1-32)"
  done)
}

# run NAME SETUP TZ ARGUMENT...: both importers, each into a folder made by SETUP, twice; with
# HOLD set, that file of the folder is held under another program's lock through the first.
run() {
  local name=$1 s=$2 tz=$3 which bin part ok=1
  shift 3
  count=$((count + 1))
  for which in old new; do
    if [ "$which" = old ]; then bin=$old; else bin=$new; fi
    setup "$work/$which" "$s"
    local holder=
    if [ -n "${HOLD:-}" ]; then
      touch "$work/$which/$HOLD"
      # -o: the lock is flock's own, given back when it is stopped after the first import.
      flock -o "$work/$which/$HOLD" sleep 60 &
      holder=$!
      sleep 0.3
    fi
    for part in 1 2; do
      (cd "$in" && TZ=$tz "$bin" --dir "$work/$which" "$@" > "$work/$which.out$part" \
        2> "$work/$which.err$part"; echo $? > "$work/$which.rc$part")
      if [ -n "$holder" ]; then
        kill "$holder"
        wait "$holder" 2> /dev/null
        holder=
      fi
    done
    chmod -R u+w "$work/$which"
    snapshot "$work/$which" > "$work/$which.files"
  done
  for part in out1 err1 rc1 out2 err2 rc2 files; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      ok=0
      echo "DIFFERS: $name, $part"
      diff "$work/old.$part" "$work/new.$part" | head -10
    fi
  done
  [ "$ok" = 1 ] || fails=$((fails + 1))
  echo "$name: $(wc -l < "$work/new.out1") lines out, $(wc -l < "$work/new.err1") on standard" \
    "error, status $(cat "$work/new.rc1"), then $(cat "$work/new.rc2")"
}

cd "$in" || exit 1
all=(*.gpx *.tcx *.csv notes.txt watch packed.fit.gz bundle.zip)
for s in empty entries full4 two bad cut record recordgone recorddir full readonly rofile dir25; do
  for tz in UTC America/New_York Pacific/Kiritimati; do
    run "$s, $tz" "$s" "$tz" "${all[@]}"
  done
  run "$s, dry run" "$s" UTC --dry-run "${all[@]}"
  run "$s, --race --km" "$s" Europe/Berlin --race --km "${all[@]}"
done
for file in "${all[@]}"; do
  run "$file alone" empty UTC "$file"
  run "$file alone, into entries" entries UTC "$file"
done
HOLD=26.DAT run "26.DAT held" entries UTC "${all[@]}"
HOLD=imports.csv run "the record held" record UTC "${all[@]}"
# Standard output that cannot be written.
for which in old new; do
  if [ "$which" = old ]; then bin=$old; else bin=$new; fi
  setup "$work/$which" empty
  (TZ=UTC "$bin" --dir "$work/$which" "${all[@]}" > /dev/full 2> "$work/$which.err1"
    echo $? >> "$work/$which.err1")
  snapshot "$work/$which" > "$work/$which.files"
done
count=$((count + 1))
if ! cmp -s "$work/old.err1" "$work/new.err1" || ! cmp -s "$work/old.files" "$work/new.files"
then
  echo "DIFFERS: standard output full"
  fails=$((fails + 1))
fi
echo "$count scenarios, $fails differ"
[ "$fails" = 0 ]
