#!/usr/bin/env bash
# scripts/check-layers.sh refuses an include that points up the house, above all one that lifts
# the data floor (src/base, src/data) onto the screens: each case puts one such include into a
# copy of the tracked sources and expects the check to fail naming the file and the rooms, and
# the copy as it is to pass.
# Usage: check-layers-refuses.sh SOURCE_ROOT
set -euo pipefail
root=$(cd "${1:?usage: $0 SOURCE_ROOT}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each case in a copy of its own, so that they run side by side.
copyOfTheSources() {
  mkdir "$1"
  (cd "$root" && git ls-files -z src tools scripts/check-layers.sh | xargs -0 cp --parents -t "$1")
  git -C "$1" init -q
  git -C "$1" add -A
}

# file | the line put at its top | what the check must say ('' for the sources as they are)
cases=(
  '|||'
  'src/data/pace.cpp|#include "screen/screen.h"|src/data/pace.cpp includes screen/screen.h: data may not use screen'
  'src/data/year_file.h|#include "log_screens/file_recovery.h"|data may not use log_screens'
  'src/data/year_file_access.cpp|#include <screen/backend.h>|data may not use screen'
  'src/data/entry_rules.cpp|#  include "../backends/x11/x11_backend.h"|data may not use backends/x11'
  'src/data/training_log.cpp|#include "shell/startup.h"|data may not use shell'
  'src/base/failure.cpp|#include "data/year_file.h"|base may not use data'
  'src/base/numeric.h|#include "reports/month_graph.h"|base may not use reports'
  'src/command_line/shared_options.cpp|#include "backends/terminal/terminal_backend.h"|command_line may not use backends/terminal'
)
runCase() {  # number, file, line, expected; writes what went wrong to number.failed
  local copy=$scratch/$1 out
  copyOfTheSources "$copy"
  if [ -z "$2" ]; then
    out=$("$copy/scripts/check-layers.sh" "$copy" 2>&1) || echo "the sources as they are: $out" >"$copy.failed"
    return
  fi
  [ -f "$copy/$2" ] || { echo "$2 is not among the sources any more" >"$copy.failed"; return; }
  { echo "$3"; cat "$root/$2"; } >"$copy/$2"
  if out=$("$copy/scripts/check-layers.sh" "$copy" 2>&1); then
    echo "$2 with $3 passed the check" >"$copy.failed"
  elif [[ $out != *"$4"* ]]; then
    echo "$2 with $3: expected \"$4\", the check said: $out" >"$copy.failed"
  fi
}
for number in "${!cases[@]}"; do
  IFS='|' read -r file line expected <<<"${cases[$number]}"
  runCase "$number" "$file" "$line" "$expected" &
done
wait
if compgen -G "$scratch/*.failed" >/dev/null; then
  cat "$scratch"/*.failed | sed 's/^/FAILED: /' >&2
  exit 1
fi
echo "check-layers passed the sources and refused all $((${#cases[@]} - 1)) upward includes"
