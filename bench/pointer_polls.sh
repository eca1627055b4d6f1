#!/usr/bin/env bash
# The window-system reads of the pointer path: recvmsg calls on the X connection while the
# shared pointer-path.sh moves the pointer 1250 times, counted by strace attached once the
# window is up (so start-up is not counted), and per move.
# Usage: bench/pointer_polls.sh [PROGRAM] [POINTER_PATH_SH]   (needs strace)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/stridemonitor}")
path_sh=${2:-$here/../shared/bench/pointer-path.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same path, with strace around the moves alone.
sed -e "s|^a=\$(cpu \"\$app\")|strace -c -f -e trace=recvmsg -p \"\$app\" -o $work/counts \& spid=\$!; sleep 0.5\n&|" \
    -e "s|^t1=\$EPOCHREALTIME; b=.*|&\nsleep 0.3; kill -INT \$spid; wait \$spid 2>/dev/null \|\| true|" \
    "$path_sh" >"$work/path.sh"
bash "$work/path.sh" "$program" >/dev/null 2>&1
awk '$NF == "recvmsg" { printf "recvmsg calls over the 1250 moves: %d (%.1f a move)\n", $4, $4 / 1250 }' "$work/counts"
