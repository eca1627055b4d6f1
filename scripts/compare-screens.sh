#!/usr/bin/env bash
# Plays the same scripts with the scripted runners of two builds and compares everything each
# leaves: every shot's text dump and picture, every file the program wrote, standard error
# and the exit status. For a change that must change no screen: OLD_BUILD built from the
# commit before it, NEW_BUILD from after. Both play in the same folder, one after the other,
# so a path a screen shows is the same for both.
# Usage: scripts/compare-screens.sh [-v] OLD_BUILD NEW_BUILD [CASES...]
#   OLD_BUILD and NEW_BUILD hold stridemonitor-replay. CASES are folders of cases that the
#   test binary keeps when run with SM_REPLAY_CAPTURE=FOLDER (each case: script.txt, flags,
#   how, folder.tar, the folder as the test left it for the program); the scripts of
#   docs/shots play as scripts/make-screenshots.sh plays them, beside them. -v shows every
#   case, not only those that differ.
set -uo pipefail
verbose=0
if [ "${1:-}" = -v ]; then
  verbose=1
  shift
fi
if [ $# -lt 2 ]; then
  sed -n '7,12s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
kept=("$@")
for bin in "$old" "$new"; do
  [ -x "$bin/stridemonitor-replay" ] || { echo "no stridemonitor-replay in $bin" >&2; exit 2; }
done
shots=$(cd "$(dirname "$0")/../docs/shots" && pwd)
# A short fixed path: some screens show the folder's path, and it must fit as it did in tests.
work=$(mktemp -d /tmp/smc.XXXXXX)
here=$work/w
mkdir "$here"
# The folder played in is a file system of its own where one can be mounted (as root), so
# that the free space the file screens show moves only with what the run writes there.
mounted=0
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256m tmpfs "$here" 2> /dev/null; then
  mounted=1
else
  echo "note: the runs play on a shared disk; a \"Bytes free\" row may differ" >&2
fi
finish() {
  chmod -R u+rwx "$work" 2> /dev/null
  [ "$mounted" = 1 ] && umount "$here"
  rm -rf "$work"
}
trap finish EXIT

# Every entry of the folder by kind, mode, name and bytes.
snapshot() {
  chmod -R u+rX "$here" 2> /dev/null
  (cd "$here" && find . -printf '%y %m %p\n' | sort | while read -r kind mode name; do
    if [ "$kind" = f ]; then
      echo "$kind $mode $name $(md5sum < "$name" | cut -c1-32)"
    else
      echo "$kind $mode $name"
    fi
  done)
}

count=0 fails=0
# play NAME HOW SCRIPT FLAGS SETUP: one case in both builds; SETUP fills the folder.
play() {
  local name=$1 how=$2 script=$3 flags=$4 setup=$5 which bin differs=0 part
  count=$((count + 1))
  cp "$script" "$work/script.txt"
  for which in old new; do
    if [ "$which" = old ]; then bin=$old; else bin=$new; fi
    chmod -R u+rwx "$here" 2> /dev/null
    # Emptied, never removed: it may be the mount.
    find "$here" -mindepth 1 -delete
    chmod 755 "$here"
    eval "$setup"
    # shellcheck disable=SC2086 # FLAGS is a list of the runner's flags
    if [ "$how" = removed ]; then
      mkdir "$here/removed"
      (cd "$here/removed" && rmdir "$here/removed" && env -i PATH=/usr/bin:/bin HOME="$work" \
        TZ=UTC LANG=C.UTF-8 timeout 60 "$bin/stridemonitor-replay" $flags --shots "$here" \
        "$work/script.txt" > "$work/$which.out" 2> "$work/$which.err"
        echo $? > "$work/$which.rc")
    else
      (cd "$here" && env -i PATH=/usr/bin:/bin HOME="$work" TZ=UTC LANG=C.UTF-8 timeout 60 \
        "$bin/stridemonitor-replay" $flags "$work/script.txt" > "$work/$which.out" \
        2> "$work/$which.err"
        echo $? > "$work/$which.rc")
    fi
    snapshot > "$work/$which.files"
    rm -rf "$work/$which.folder"
    cp -a "$here" "$work/$which.folder"
  done
  for part in out err rc files; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      [ "$differs" = 0 ] && echo "DIFFERS: $name"
      differs=1
      echo "  $part:"
      diff "$work/old.$part" "$work/new.$part" | head -8 | sed 's/^/    /'
    fi
  done
  # The text dumps that differ, line by line.
  local dump
  for dump in "$work/new.folder"/*.txt; do
    [ -f "$dump" ] || continue
    local before=$work/old.folder/${dump##*/}
    if [ -f "$before" ] && ! cmp -s "$before" "$dump"; then
      echo "  shot ${dump##*/}:"
      diff "$before" "$dump" | head -12 | sed 's/^/    /'
    fi
  done
  if [ "$differs" = 1 ]; then
    fails=$((fails + 1))
  elif [ "$verbose" = 1 ]; then
    echo "same: $name: $(grep -c '\.txt ' "$work/new.files") text files, status $(cat "$work/new.rc")"
  fi
}

# Cases of its own, where the year's file names and the calendar meet the screens: a year in
# a four-digit file, names of other cases and forms, dates either side of a leap day and no
# dates, answers to the year question, a year held by another program.
# own NAME SETUP: the script on standard input, played over a folder that SETUP fills.
own() {
  cat > "$work/own.txt"
  play "own: $1" here "$work/own.txt" "" "$2"
}
year() { printf '%s\r\n' "$@"; }
views=$'shot menu\nkey G\nkey 3\nshot graph\nkey x\nkey T\nkey 3\nshot table\nkey x\nkey M\nshot year\nkey x\nkey R\nshot races\nkey x\n'
for name in 2026.DAT 26.dat 2026.dat 26.DAT; do
  own "every view of $name" "year 'T, 3  5 26 6.2  45  30 ' 'R, 3  9 26 3.1  19  48 ' 'T, 4  1 26 5  40  0 ' > '$here/$name'" \
    <<< $'key x\nkey y\nline 26\n'"$views"$'key A\nline 26\nline T\nline 3\nline 12\nline 4\nline 32\nline 0\nshot confirm\nkey C\nshot added\nkey E\n'
done
own "every view of 1988.DAT and 88.DAT after it" "year 'T, 3  5 88 6.2  45  30 ' > '$here/1988.DAT'; year 'T, 3  6 88 2  16  0 ' > '$here/0088.DAT'" \
  <<< $'key x\nkey y\nline 88\n'"$views"$'key y\nline 0088\nshot other\nkey Escape\nkey E\n'
for yr in 88 89 00 99 50 49; do
  for date in "2 29" "2 30" "2 28" "4 31" "4 30" "13 1" "0 5" "12 31" "1 0" "12 32" "11 31"; do
    # shellcheck disable=SC2086 # the month and the day
    set -- $date
    own "the date $1/$2/$yr" "" <<< $'key x\nkey A\nline '"$yr"$'\nline T\nline '"$1"$'\nshot month\nline '"$2"$'\nshot day\nline 3\nline 24\nline 0\nshot asked\nkey C\nshot written\nkey E\n'
  done
done
for answer in 2026 8X 0 100 -1 "" " 8" 26.DAT .. "*" "2 6" 7 0026; do
  own "the year question answered '$answer'" "year 'T, 3  5 26 6.2  45  30 ' > '$here/26.DAT'; year 'T, 3  5 25 1  8  0 ' > '$here/2025.dat'; mkdir '$here/27.DAT'" \
    <<< $'key x\nkey y\nline '"$answer"$'\nshot answered\nkey x\nshot after\nkey Escape\nkey E\n'
done
own "the listing of every kind of name" "for n in 26.DAT 2025.dat 0024.DAT 26.DAT.cut 100.DAT .DAT 2a.DAT 26.DAT~ x.dat; do year 'T, 3  5 26 1  8  0 ' > '$here/\$n'; done" \
  <<< $'key x\nkey y\nline 77\nshot listing\nkey o\nline 25\nshot opened\nkey E\n'
own "a year in two files" "year 'T, 3  5 26 1  8  0 ' > '$here/26.DAT'; year 'T, 3  6 26 1  8  0 ' > '$here/2026.DAT'" \
  <<< $'key x\nkey y\nline 26\nshot two\nline 26\nshot again\nkey Escape\nshot menu\nkey E\n'
# Another program holds the year file's lock all through: the in-use screen, twice.
if command -v flock > /dev/null; then
  own "a year file held by another program" "year 'T, 3  5 26 1  8  0 ' > '$here/26.DAT'; (flock -o '$here/26.DAT' sleep 60 > /dev/null 2>&1 & echo \$! >> '$work/holder')" \
    <<< $'key x\nkey A\nline 26\nshot inuse\nkey C\nshot again\nkey Q\n'
  # flock holds the lock, its sleep nothing: both go.
  while read -r holder; do
    pkill -P "$holder"
    kill "$holder"
  done < "$work/holder" 2> /dev/null
fi

for script in tour two-colour error; do
  flags="--png-size 1280x960"
  [ "$script" = two-colour ] && flags="$flags --mono"
  play "docs/shots/$script.txt" here "$shots/$script.txt" "$flags" "cp '$shots'/*.DAT '$here'/"
done
for cases in "${kept[@]}"; do
  for case in "$cases"/*/; do
    case=${case%/}
    [ -f "$case/script.txt" ] || continue
    play "${case##*/}" "$(cat "$case/how")" "$case/script.txt" "$(cat "$case/flags")" \
      "tar -xpf '$case/folder.tar' -C '$here'"
  done
done
echo "$count cases, $fails differ"
[ "$fails" = 0 ]
