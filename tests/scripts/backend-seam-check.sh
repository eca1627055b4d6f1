#!/usr/bin/env bash
# The build's check of the window module's interface number against the seam
# (cmake/check_backend_seam.cmake), on a copy of the two headers: a comment mended in backend.h
# passes; a change to its code stops the build, and the number and fingerprint the message asks
# for make it pass again; a change to a header of ours that backend.h includes stops it too.
# Usage: backend-seam-check.sh SOURCE_ROOT
set -euo pipefail
root=$(cd "${1:?usage: $0 SOURCE_ROOT}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/src/screen" "$scratch/src/backends/sdl"
seam=$scratch/src/screen/backend.h
module=$scratch/src/backends/sdl/sdl_module.h
cp "$root/src/screen/backend.h" "$seam"
cp "$root/src/backends/sdl/sdl_module.h" "$module"

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
check() {
  cmake -DSEAM="$seam" -DSOURCE_ROOT="$scratch/src" -DMODULE_HEADER="$module" \
    -DSTAMP="$scratch/stamp" -P "$root/cmake/check_backend_seam.cmake" 2>&1
}
number() { sed -n -E 's/.*kSdlModuleAbi = ([0-9]+);.*/\1/p' "$module"; }

check >/dev/null || fail "the headers as they are: $(check)"

# Comments and spacing are not the interface.
sed -i -e 's|^// The one seam.*|// The seam, worded anew.|' -e 's|^namespace sm {|namespace   sm  {  /* spaced */|' "$seam"
out=$(check) || fail "a comment and spacing changed in backend.h stopped the build: $out"

# A member more crosses the seam: the build stops and says what to raise the number to.
was=$(number)
sed -i 's|^    bool printed = false;|    bool printed = false;\n    bool blinking = false;|' "$seam"
if out=$(check); then
  fail "a member added in backend.h passed"
else
  out=$(tr -s ' \n' ' ' <<<"$out")
  next=$((was + 1))
  [[ $out == *"raise kSdlModuleAbi to $next"* ]] || fail "the message does not ask for $next: $out"
  fingerprint=$(sed -n -E 's/.*kSdlModuleSeam beside it to "([0-9a-f]{64})".*/\1/p' <<<"$out")
  [ -n "$fingerprint" ] || fail "the message gives no fingerprint: $out"
  # Doing what it says makes the build go on.
  sed -i -E -e "s/kSdlModuleAbi = [0-9]+;/kSdlModuleAbi = $next;/" \
    -e "s/\"[0-9a-f]{64}\"/\"$fingerprint\"/" "$module"
  out=$(check) || fail "the number and fingerprint the message gave did not pass: $out"
fi

# A header of ours that the seam includes counts with it.
printf '#pragma once\nnamespace sm { struct Part { int a; }; }\n' >"$scratch/src/screen/part.h"
sed -i 's|^#include <array>|#include "screen/part.h"\n#include <array>|' "$seam"
out=$(check) || true
fingerprint=$(tr -s ' \n' ' ' <<<"$out" | sed -n -E 's/.*beside it to "([0-9a-f]{64})".*/\1/p')
sed -i -E "s/\"[0-9a-f]{64}\"/\"$fingerprint\"/" "$module"
check >/dev/null || fail "the seam with part.h included did not pass once recorded"
sed -i 's/int a;/long a;/' "$scratch/src/screen/part.h"
if check >/dev/null; then
  fail "a change in a header backend.h includes passed"
fi

[ $failures -eq 0 ] && echo "the seam's check holds the number to backend.h's code"
exit $((failures > 0))
