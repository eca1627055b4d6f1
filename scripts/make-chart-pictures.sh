#!/usr/bin/env bash
# Makes the README's pictures of the report's charts from the year files of the chart tests
# (tests/files/chart_24.DAT and chart_25.DAT, as 24.DAT and 25.DAT): each chart of 2025 as an
# SVG turned into a PNG by rsvg-convert, and as an 80-column terminal shows it under UTF-8,
# captured from a detached tmux session as text, all in docs/screenshots/ or in PICTURES_DIR.
# Usage: scripts/make-chart-pictures.sh BUILD_DIR [PICTURES_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '6s/^# //p' "$0" >&2; exit 2; }
program=$(cd "$1" && pwd)/stridemonitor-report
[ -x "$program" ] || { echo "no stridemonitor-report in $1" >&2; exit 2; }
pictures=${2:-$root/docs/screenshots}
mkdir -p "$pictures"

work=$(mktemp -d)
socket="charts-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root/tests/files/chart_24.DAT" "$work/24.DAT"
cp "$root/tests/files/chart_25.DAT" "$work/25.DAT"

for chart in weeks "--goal 1500 months" load days eddington; do
  name=${chart##* }
  # shellcheck disable=SC2086
  (cd "$work" && "$program" --svg "$name.svg" $chart 25)
  rsvg-convert -o "$pictures/chart-$name.png" "$work/$name.svg"
  rm -f "$work/status"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
    "env -u COLUMNS -u NO_COLOR LANG=C.UTF-8 LC_ALL= '$program' --chart $chart 25; echo \$? > status; sleep 30"
  tries=0
  until [ -s "$work/status" ]; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "the chart $name never ended" >&2; exit 1; }
    sleep 0.05
  done
  tmux -L "$socket" capture-pane -p | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' \
    >"$pictures/terminal-chart-$name.txt"
  tmux -L "$socket" kill-server
done
ls "$pictures"/chart-*.png "$pictures"/terminal-chart-*.txt
