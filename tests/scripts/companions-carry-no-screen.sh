#!/usr/bin/env bash
# The companions are built on the data floor alone: none of them may hold a function of the
# screen layer or above (a screen, the keys, the file-in-use screen), nor curses, X or SDL. Reads
# the symbols each companion defines (nm) against those the screen layer's libraries define.
# Usage: companions-carry-no-screen.sh --screen LIB.a... [--program PROGRAM] --companions PROGRAM...
set -euo pipefail

screenLibraries=() companions=() program=
list=
for argument in "$@"; do
  case $argument in
    --screen) list=screen ;;
    --companions) list=companions ;;
    --program) list=program ;;
    *)
      case $list in
        screen) screenLibraries+=("$argument") ;;
        companions) companions+=("$argument") ;;
        program) program=$argument ;;
        *) echo "usage: $0 --screen LIB.a... [--program PROGRAM] --companions PROGRAM..." >&2; exit 2 ;;
      esac
      ;;
  esac
done
if [ ${#screenLibraries[@]} -eq 0 ] || [ ${#companions[@]} -eq 0 ]; then
  echo "usage: $0 --screen LIB.a... [--program PROGRAM] --companions PROGRAM..." >&2
  exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The functions and data of ours that a file defines for the whole program (T, D, B, R): weak
# copies of inline functions and templates are left out, as a header of the ground floor may
# make the same ones in every room.
definedOfOurs() {
  nm -C --defined-only "$@" 2>/dev/null | sed -n -E 's/^[0-9a-f]+ [TDBR] (sm::.*)$/\1/p' | sort -u
}

definedOfOurs "${screenLibraries[@]}" >"$scratch/screen"
# The names the house would miss first, whether or not the libraries still define them.
printf '%s\n' 'sm::clearScreen(' 'sm::readKeyWait(' 'sm::showFileInUseScreen(' >"$scratch/named"
if [ ! -s "$scratch/screen" ]; then
  echo "companions-carry-no-screen: the screen layer's libraries define nothing that nm shows," \
    "so nothing could be found in the companions either" >&2
  exit 1
fi
# The check has to see the screen where it is: the program itself holds it.
# (grep reads to the end, not -q: under pipefail, nm could die of SIGPIPE after an early match.)
if [ -n "$program" ] && ! definedOfOurs "$program" | grep -Fxf "$scratch/screen" >/dev/null; then
  echo "companions-carry-no-screen: none of the screen layer's functions were found in" \
    "$program, which is built of them: the check is blind" >&2
  exit 1
fi

status=0
for companion in "${companions[@]}"; do
  name=$(basename "$companion")
  clean=true
  definedOfOurs "$companion" >"$scratch/companion"
  if [ ! -s "$scratch/companion" ]; then
    echo "companions-carry-no-screen: $name defines nothing of ours that nm shows" >&2
    status=1
    clean=false
    continue
  fi
  found=$( (grep -Fxf "$scratch/screen" "$scratch/companion" || true
    grep -Ff "$scratch/named" "$scratch/companion" || true) | sort -u)
  if [ -n "$found" ]; then
    echo "companions-carry-no-screen: $name holds $(wc -l <<<"$found") of the screen layer's" \
      "symbols, among them:" >&2
    head -n 10 <<<"$found" | sed 's/^/  /' >&2
    status=1
    clean=false
  fi
  # Curses is linked in from its archive, so its functions would show as defined; X and SDL as
  # libraries the companion needs.
  drawing=$(nm --defined-only "$companion" | grep -E ' [Tt] (initscr|newterm|wgetch|XOpenDisplay|SDL_Init)$' || true)
  needed=$(readelf -d "$companion" | grep -E 'NEEDED.*\[(libX11|libxcb|libncurses|libtinfo|libSDL2)' || true)
  if [ -n "$drawing$needed" ]; then
    echo "companions-carry-no-screen: $name carries a terminal or window library:" >&2
    printf '%s\n' "$drawing" "$needed" | grep -v '^$' | sed 's/^/  /' >&2
    status=1
    clean=false
  fi
  $clean && echo "$name: $(wc -l <"$scratch/companion") symbols of ours, none of the screen layer's"
done
exit $status
