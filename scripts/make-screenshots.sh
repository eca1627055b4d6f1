#!/usr/bin/env bash
# Makes the README's pictures: the scripted runner plays the scripts of docs/shots/ over the
# year files kept there, and the shots land in docs/screenshots/ at 4:3, as the window shows
# the canvas.
# Usage: scripts/make-screenshots.sh BUILD_DIR [OUT_DIR]
#   BUILD_DIR holds stridemonitor-replay; OUT_DIR takes the pictures instead of
#   docs/screenshots/ (the tests use it to see that every script still plays through).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  sed -n '5,7s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
replay=$(cd "$1" && pwd)/stridemonitor-replay
[ -x "$replay" ] || { echo "no stridemonitor-replay in $1" >&2; exit 2; }
shots=$root/docs/shots
pictures=${2:-$root/docs/screenshots}

# The runner stands in a scratch copy of the year files, so the fixtures stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$shots"/*.DAT "$work"/
mkdir -p "$work/out" "$pictures"

play() {
  local script=$1
  shift
  # The error screen's run ends the program with 1 and a line on standard error, as meant.
  (cd "$work" && "$replay" "$@" --png-size 1280x960 --shots "$work/out" "$shots/$script" 2>"$work/errors") || {
    cat "$work/errors" >&2
    exit 1
  }
  if grep -q 'not used' "$work/errors"; then
    echo "$script: the program ended before the script did" >&2
    exit 1
  fi
  # Each shot shows the screen it is meant to: the "# shows:" line after it names a text of it.
  local name="" line
  while IFS= read -r line; do
    case "$line" in
      "shot "*) name=${line#shot } ;;
      "# shows: "*)
        if ! grep -qF -- "${line#\# shows: }" "$work/out/$name.txt"; then
          echo "$script: shot $name does not show '${line#\# shows: }'" >&2
          exit 1
        fi
        ;;
    esac
  done <"$shots/$script"
}

play tour.txt
play two-colour.txt --mono
play error.txt

rm -f "$pictures"/*.png
cp "$work"/out/*.png "$pictures"/
ls "$pictures"
