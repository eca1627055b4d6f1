#!/bin/sh
# The import record's reading in bounded memory: peak resident memory and wall time of one
# import of one GPX run (its record read without the lock, then again under it, and its line
# appended) with a record of 100,000 lines (7 MB) and with a sparse record of 3 GiB of zeros
# and no line end, beside cat of the same record as the floor, and /bin/true.
# Usage: bench/record_memory.sh [BUILD_DIR]   (BUILD_DIR: build unless given; needs GNU time)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
import=$build/stridemonitor-import
[ -x "$import" ] || { echo "no $import" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.gpx" <<'GPX'
<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg><trkpt lat="50" lon="0"><time>2026-03-07T10:00:00Z</time></trkpt><trkpt lat="50.045" lon="0"><time>2026-03-07T10:25:00Z</time></trkpt></trkseg></trk></gpx>
GPX

measure() {  # name, then the command
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1 || true
    read -r seconds kib <<EOT
$(tail -n 1 "$work/time")
EOT
    echo "$name: $seconds s, $kib KiB peak"
}

mkdir "$work/lines" "$work/sparse"
awk 'BEGIN { print "start,seconds,metres,year_file,source,sport";
             for (i = 0; i < 100000; i++)
                 printf "2025-%02d-%02dT06:%02d:00Z,1800,5000,25.DAT,watch/run-%06d.fit,run\n",
                        i % 12 + 1, i % 28 + 1, i % 60, i }' > "$work/lines/imports.csv"
truncate -s 3G "$work/sparse/imports.csv"

measure "/bin/true" /bin/true
for record in lines sparse; do
    measure "cat of the $record record" cat "$work/$record/imports.csv"
    measure "import with the $record record" "$import" --dir "$work/$record" "$work/run.gpx"
done
