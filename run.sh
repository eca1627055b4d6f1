#!/usr/bin/env bash
# Installs what is missing, builds the program and its companions (stridemonitor-import,
# stridemonitor-export, stridemonitor-report and stridemonitor-edit, left in build-program/) and
# starts the program in the current
# folder, where it keeps its year files; the arguments go to the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" run
cmake -S "$here" -B "$here/build-program" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSM_TESTS=OFF >/dev/null
cmake --build "$here/build-program" --target stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report \
  stridemonitor-edit
exec "$here/build-program/stridemonitor" "$@"
