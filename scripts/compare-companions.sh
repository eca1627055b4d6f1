#!/usr/bin/env bash
# Runs the companions of two builds, and the program's command line, over the same cases and
# compares everything each leaves: standard output, standard error, the exit status and every
# file of the year folder (name, kind, mode and bytes). For a change that must change nothing a runner sees: OLD_BIN_DIR
# built from the commit before it, NEW_BIN_DIR from after. Both run in the same folder, one
# after the other, so a path a line names is the same for both.
# Usage: scripts/compare-companions.sh [-v] [-s SED_FILE] OLD_BIN_DIR NEW_BIN_DIR
#   -v shows every case, not only those that differ; -s applies the sed script SED_FILE to
#   the old build's output and errors first, to set aside a change made on purpose.
#   The export, the report and the importer's command line are compared, and the editor's
#   where both builds have it; scripts/compare-importers.sh compares the importer in depth.
#   As root, the cases of a folder or file that cannot be read run as the user nobody.
set -uo pipefail
verbose=0 intended=
while [ $# -gt 2 ]; do
  case $1 in
    -v) verbose=1; shift ;;
    -s) intended=$(realpath "$2"); shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  sed -n '7,12s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
for program in stridemonitor stridemonitor-export stridemonitor-report stridemonitor-import; do
  for bin in "$old" "$new"; do
    [ -x "$bin/$program" ] || { echo "no $program in $bin" >&2; exit 2; }
  done
done
fixtures=$(cd "$(dirname "$0")/../tests/files" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2> /dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
run=$work/run
mkdir -p "$work/home/.local/share" "$work/in" "$work/bin"
cp "$fixtures"/*.gpx "$fixtures"/*.tcx "$fixtures"/*.csv "$work/in/"
chmod -R a+rX "$work/in"
# An editor that changes the copy as the runner would: the first 3 becomes 4.
cat > "$work/bin/vi" << 'EDITOR'
#!/bin/sh
for last; do :; done
sed -i '1s/ 3 / 4 /' "$last"
EDITOR
chmod 755 "$work/bin/vi"
as_nobody=()
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

line() { printf '%s\r\n' "$1"; }
# setup NAME: the year folder $run as case NAME starts it.
setup() {
  chmod -R u+rwx "$run" 2> /dev/null
  rm -rf "$run"
  mkdir -p "$run"
  case $1 in
    empty) ;;
    fixtures)
      cp "$fixtures"/88.DAT "$fixtures"/89.DAT "$fixtures"/terminal_90.DAT "$run/"
      mv "$run/terminal_90.DAT" "$run/90.DAT"
      for y in 24 25 26; do cp "$fixtures/report_$y.DAT" "$run/$y.DAT"; done
      cp "$fixtures/report_eddington.DAT" "$run/23.DAT" ;;
    charts) cp "$fixtures/chart_24.DAT" "$run/24.DAT"; cp "$fixtures/chart_25.DAT" "$run/25.DAT" ;;
    readers) for f in plain quirks bad_number final_empty_line; do cp "$fixtures/reader_$f.DAT" "$run/"; done
      cp "$fixtures/reader_quirks.DAT" "$run/87.DAT"; cp "$fixtures/reader_bad_number.DAT" "$run/86.DAT" ;;
    two) line 'T, 3  5 25 6.21  45  30 ' > "$run/25.DAT"
      { line 'T, 1  2 26 3  24  0 '; line 'R, 3  1 26 3.1  19  0 '; } > "$run/26.DAT" ;;
    both) line 'T, 3  5 26 6.21  45  30 ' > "$run/26.DAT"; line 'T, 3  6 26 5  40  0 ' > "$run/2026.DAT" ;;
    four) { line 'T, 3  5 26 6.21  45  30 '; line 'R, 4  5 26 3.1  20  0 '; } > "$run/2026.DAT" ;;
    lower) line 'T, 3  5 26 6.21  45  30 ' > "$run/26.dat"; line 'T, 3  5 25 2  16  0 ' > "$run/2025.dat" ;;
    zeros) line 'T, 3  5 26 6.21  45  30 ' > "$run/0026.DAT" ;;
    badline) { line 'T, 3  5 26 6.21  45  30 '; line 'T, 3  x 26 1 1 1 '; line 'T, 3  7 26 2  16  0 '; } > "$run/26.DAT" ;;
    baddate) { line 'T, 2  30 26 3  24  0 '; line 'T, 13  1 26 3  24  0 '; line 'T, 4  0 26 3  24  0 '; } > "$run/26.DAT" ;;
    emptyyear) : > "$run/26.DAT"; line 'T, 3  5 25 6.21  45  30 ' > "$run/25.DAT" ;;
    blank) printf '\r\n\r\n' > "$run/26.DAT" ;;
    cut) { line 'T, 3  5 26 6.21  45  30 '; printf 'T, 3  6 26 6.21  45  3'; } > "$run/26.DAT" ;;
    ends) printf 'T, 3  5 26 1  8  0 \rT, 3  6 26 2  16  0 \nT, 3  7 26 3  24  0' > "$run/26.DAT" ;;
    ctrlz) printf '\xef\xbb\xbfT, 3  5 26 1  8  0 \r\n\x1aT, 3  6 26 2  16  0 \r\n' > "$run/26.DAT" ;;
    odd) line 'T, 3  5 26 1  8  0 ' > "$run/26.DAT"; line 'T, 3  5 26 9  72  0 ' > "$run/26.DAT.cut"
      line 'T, 3  5 26 9  72  0 ' > "$run/26.DAT~"; line 'T, 3  5 26 9  72  0 ' > "$run/100.DAT"
      line 'T, 3  5 26 9  72  0 ' > "$run/2a.DAT"; line 'T, 3  5 26 9  72  0 ' > "$run/.DAT"
      line 'T, 3  5 26 9  72  0 ' > "$run/.dat"; line 'T, 3  5 26 9  72  0 ' > "$run/..dat" ;;
    kinds) { line 'X, 3  5 26 1  8  0 '; line 'R, 3  6 26 -2  16  0 '; line 'T, 3  7 26 3  24  75 ';
      line 'T, 3  8 27 3  24  0 '; line 'T, 3  9 26 0  24  0 '; line 'T, 3  10 26 26.2  0  1 '; } > "$run/26.DAT" ;;
    full) python3 -c "
import sys
with open(sys.argv[1], 'w', newline='') as f:
    for i in range(32766):
        f.write('%s, %d  %d 26 %d.%d  %d  %d \r\n' % ('TR'[i % 7 == 0], i % 12 + 1, i % 28 + 1, 3 + i % 9, i % 10, 25 + i % 50, i % 60))
" "$run/26.DAT" ;;
    fifo) mkfifo "$run/26.DAT"; line 'T, 3  5 25 6.21  45  30 ' > "$run/25.DAT" ;;
    yeardir) mkdir "$run/26.DAT"; line 'T, 3  5 25 6.21  45  30 ' > "$run/25.DAT" ;;
    dangling) ln -s nowhere "$run/26.DAT"; line 'T, 3  5 25 6.21  45  30 ' > "$run/25.DAT" ;;
    link) line 'T, 3  5 26 6.21  45  30 ' > "$run/real"; ln -s real "$run/26.DAT" ;;
    unreadable) line 'T, 3  5 26 6.21  45  30 ' > "$run/26.DAT"; chown -R 65534 "$run" 2> /dev/null; chmod 0 "$run" ;;
    unreadablefile) line 'T, 3  5 26 6.21  45  30 ' > "$run/26.DAT"; line 'T, 3  5 25 2  16  0 ' > "$run/25.DAT"
      chmod 0 "$run/26.DAT" ;;
    readonly) line 'T, 3  5 26 6.21  45  30 ' > "$run/26.DAT"; chmod 555 "$run" ;;
    data) mkdir -p "$work/home/.local/share/stridemonitor"
      line 'T, 3  5 26 6.21  45  30 ' > "$work/home/.local/share/stridemonitor/26.DAT" ;;
    *) echo "no setup $1" >&2; exit 2 ;;
  esac
}
# Every entry of the year folder (and the data folder) by kind, mode, name and bytes.
snapshot() {
  chmod u+rx "$run" 2> /dev/null
  (cd "$work" && find run home -printf '%y %m %p\n' | sort | while read -r kind mode name; do
    if [ "$kind" = f ]; then
      echo "$kind $mode $name $(md5sum < "$name" | cut -c1-32)"
    else
      echo "$kind $mode $name"
    fi
  done)
}

count=0 fails=0
# c SETUP PROGRAM ARGUMENT...: one case. AS=nobody runs it as nobody (as root), OUT names
# standard output's file (/dev/full), ENV adds settings, IN names standard input.
c() {
  local s=$1 program=stridemonitor-$2 which bin differs=0 part
  [ "$2" = main ] && program=stridemonitor
  shift 2
  local name="$s: $program ${*//$work/W}${ENV:+ [$ENV]}${OUT:+ >$OUT}${AS:+ as $AS}"
  if [ -n "${AS:-}" ] && [ ${#as_nobody[@]} = 0 ] && [ "$(id -u)" = 0 ]; then return; fi
  count=$((count + 1))
  for which in old new; do
    if [ "$which" = old ]; then bin=$old; else bin=$new; fi
    rm -rf "$work/home/.local/share/stridemonitor"
    setup "$s"
    local runner=()
    [ -n "${AS:-}" ] && runner=("${as_nobody[@]}")
    # shellcheck disable=SC2086 # ENV is a list of settings
    (cd "$run" 2> /dev/null || cd "$work" || exit
      "${runner[@]}" env -i PATH="$bin:$work/bin:/usr/bin:/bin" HOME="$work/home" TZ=UTC \
        LANG=C.UTF-8 ${ENV:-} timeout 20 "$program" "$@" < "${IN:-/dev/null}" \
        > "${OUT:-$work/$which.out}" 2> "$work/$which.err"
      echo $? > "$work/$which.rc")
    [ -n "${OUT:-}" ] && : > "$work/$which.out"
    snapshot > "$work/$which.files"
  done
  if [ -n "$intended" ]; then
    for part in out err; do
      sed -f "$intended" "$work/old.$part" > "$work/old.$part.set" && mv "$work/old.$part.set" "$work/old.$part"
    done
  fi
  for part in out err rc files; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      [ "$differs" = 0 ] && echo "DIFFERS: $name"
      differs=1
      echo "  $part:"
      diff "$work/old.$part" "$work/new.$part" | head -12 | sed 's/^/    /'
    fi
  done
  if [ "$differs" = 1 ]; then
    fails=$((fails + 1))
  elif [ "$verbose" = 1 ]; then
    echo "same: $name: status $(cat "$work/new.rc"), $(wc -l < "$work/new.out") lines out," \
      "$(wc -l < "$work/new.err") on standard error"
  fi
}

folders=(empty fixtures charts readers two both four lower zeros badline baddate emptyyear blank
  cut ends ctrlz odd kinds fifo yeardir dangling link unreadablefile readonly)
reports=(weeks months records load days eddington)

# The command lines every companion shares, over a folder of two years.
for program in main export report import; do
  first=()
  [ "$program" = report ] && first=(weeks)
  [ "$program" = import ] && first=("$work/in/two_laps.tcx")
  for arguments in "" "--help" "-h" "--version" "--bogus" "-x" "--help --bogus" "--bogus --help" \
    "--version --help" "--dir" "--dir=" "--dir ''" "--dir ." "--dir=." "--dir . --dir ." \
    "--dir . --dir=." "--dir . --dir run" "--dir a --dir b" "--dir . --data" "--data --dir ." \
    "--data" "--data --data" "--dir . --data --help" "--dir missing" "--dir 26.DAT" "--" "-- --help" \
    "-" "--dir=missing --help" "--Dir ." "--data=x" "--help=x" "--version=1"; do
    eval "set -- $arguments"
    c two "$program" "$@"
    c two "$program" "$@" "${first[@]}"
  done
  c two "$program" "${first[@]}" --dir
  c two "$program" "${first[@]}" --bogus
  c data "$program" --data "${first[@]}"
  c empty "$program" --data "${first[@]}"
done

# The program's own command line: with no display and no terminal it goes no further.
for arguments in "--window" "--terminal" "--window --terminal" "--terminal --window" \
  "--window --window" "--terminal --help" "--window --terminal --help" "--help --window --terminal" \
  "26" "--dir . 26" "--dir 26.DAT" "--data --window" "--window --data --dir ." "--terminal=x"; do
  eval "set -- $arguments"
  c two main "$@"
done
ENV="DISPLAY=:999" c two main
ENV="DISPLAY=:999" c two main --window
ENV="WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR=/nonexistent" c two main
AS=nobody c unreadable main
AS=nobody c unreadable main --dir .

# The export: the years a folder holds, named each way, over every kind of folder.
for s in "${folders[@]}"; do
  c "$s" export
  c "$s" export 26
done
for years in "88" "1988" "88.DAT" "88.dat" "2088" "1988.DAT" "88 89" "89 88" "88 88" "88 1988" \
  "24 25 26" "23" "99" "100" "abc" "8" "" "26.DAT.cut" "0026" "-1" "+26" "26 --dir ." "26 --bogus" \
  "26 -- 25" "../88"; do
  eval "set -- $years"
  c fixtures export "$@"
done
for years in "26" "2026" "26.dat" "25" "2025" "2025.dat" "0026" "0026.DAT"; do
  eval "set -- $years"
  for s in lower both four zeros odd; do c "$s" export "$@"; done
done
for name in .DAT .dat ..DAT ..dat ...dat 26.DAT.cut 26.DAT~ 2a.DAT 100.DAT; do
  c odd export "$name"
  c odd report weeks "$name"
done
c full export
c full export 26
OUT=/dev/full c fixtures export
OUT=/dev/full c fixtures export 88
ENV="LANG=C" c readers export
# Another language's settings (where the system has it) change no number or line.
for setting in "LANG=C" "LC_ALL=de_DE.UTF-8" "LANG=de_DE.UTF-8 LC_NUMERIC=de_DE.UTF-8"; do
  ENV=$setting c fixtures export
  for report in "${reports[@]}"; do
    ENV=$setting c fixtures report "$report"
    ENV=$setting c fixtures report --km --json "$report"
  done
  ENV=$setting c fixtures report --goal 12.5 months 26
done
AS=nobody c unreadable export
AS=nobody c unreadable export 26
AS=nobody c unreadablefile export
AS=nobody c unreadablefile export 26
AS=nobody c unreadablefile export 25

# The report: every report in every form over the fixtures, and each over every folder.
for report in "${reports[@]}"; do
  for form in "" "--csv" "--json" "--km" "--km --csv" "--km --json"; do
    eval "set -- $form"
    c fixtures report "$@" "$report"
    c fixtures report "$@" "$report" 26
    c fixtures report "$@" "$report" 24 25
    c charts report "$@" "$report" 25
  done
  for s in "${folders[@]}"; do c "$s" report "$report"; done
  c fixtures report "$report" 88 89 90
  c fixtures report "$report" 23
  c fixtures report "$report" 27
  c full report "$report"
  OUT=/dev/full c fixtures report "$report"
  AS=nobody c unreadable report "$report"
  AS=nobody c unreadablefile report "$report"
  AS=nobody c unreadablefile report "$report" 25
done
for arguments in "" "month" "Weeks" "weeks weeks" "--csv --json weeks" "--json --csv weeks" \
  "--csv --csv weeks" "--km --km weeks" "--goal 500 months" "--goal 500 months 26" \
  "--goal=500 months 26" "--km --goal 800 months 26" "--goal 500 --goal 500 months" \
  "--goal 500 --goal 600 months" "--goal x months" "--goal -5 months" "--goal 0 months" \
  "--goal 1e9 months" "--goal 99999 months" "--goal 12.5 months" "--goal '' months" \
  "--goal= months" "--goal" "months --goal" "--goal 500 weeks" "--goal 500 --csv months 26" \
  "--goal 500 --json months 26" "--dir --goal 5 months" "months --dir . 26" "weeks 26 --csv" \
  "weeks abc" "weeks 26 abc" "records 1988" "--chart weeks" "--svg x.svg weeks"; do
  eval "set -- $arguments"
  c fixtures report "$@"
done

# The importer's command line; its scenarios in depth are compare-importers.sh's.
in=$work/in
for s in empty two both four lower fifo yeardir dangling readonly badline cut; do
  c "$s" import "$in/two_laps.tcx" "$in/two_segments.gpx"
  c "$s" import --dry-run "$in/export_table.csv"
done
for arguments in "" "--dry-run" "missing.gpx" "--race $in/quoted.csv" "--km $in/km_semicolons.csv" \
  "--miles $in/km_semicolons.csv" "--km --miles $in/km_semicolons.csv" "--km --km $in/bad_row.csv" \
  "--race --race $in/bom_crlf.csv" "--dry-run --dry-run $in/two_laps.tcx" "$in" "$in $in" \
  "-- $in/two_laps.tcx" "- " "$in/two_laps.tcx --bogus"; do
  eval "set -- $arguments"
  c two import "$@"
done
IN=$in/two_laps.tcx c two import -
OUT=/dev/full c two import "$in/two_laps.tcx"
AS=nobody c unreadable import "$in/two_laps.tcx"
AS=nobody c unreadablefile import "$in/two_laps.tcx"

# The editor, where both builds have it: the check and the sort write no editor's copy.
if [ -x "$old/stridemonitor-edit" ] && [ -x "$new/stridemonitor-edit" ]; then
  for s in "${folders[@]}"; do
    c "$s" edit --check
    c "$s" edit --sort 26
    ENV="EDITOR=vi" c "$s" edit 26
  done
  for arguments in "" "--check 88 89" "--sort" "--check --sort 26" "26 25" "--help" "--version" \
    "--bogus" "--dir a --dir b 26"; do
    eval "set -- $arguments"
    c fixtures edit "$@"
  done
fi

echo "$count cases, $fails differ"
[ "$fails" = 0 ]
