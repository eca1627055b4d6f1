#!/usr/bin/env bash
# Checks the code's habits: the layout of every tracked C and C++ file (clang-format) and the
# checks of .clang-tidy over every source a build compiles. ./test.sh runs both.
#
# Usage: scripts/check-code.sh format|tidy|all [-p build-dir] [-j jobs] [-x pattern]...
#   -p  a build configured with -DSM_TESTS=ON (default: build); clang-tidy reads its
#       compile_commands.json, so the program, the tools and the tests are all checked
#   -j  clang-tidy runs in parallel (default: the number of processors)
#   -x  a path relative to the repository, a folder, or a pattern such as 'src/data/year_file.*'
#       (repeatable; SM_CHECK_EXCLUDE may hold more, blank-separated): findings in those files
#       are still printed, but do not fail the check. Meant for files someone else is
#       reworking at the moment, never for CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clangTidy=clang-tidy-14
clangFormat=clang-format-14

mode=${1:-}
case "$mode" in
  format | tidy | all) shift ;;
  *)
    sed -n '5,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
    ;;
esac

build=$root/build
jobs=$(nproc)
patterns=()
read -r -a patterns <<<"${SM_CHECK_EXCLUDE:-}"
while getopts p:j:x: option; do
  case "$option" in
    p) build=$(cd "$OPTARG" && pwd) ;;
    j) jobs=$OPTARG ;;
    x) patterns+=("$OPTARG") ;;
    *) exit 2 ;;
  esac
done

# The patterns as one extended regular expression over absolute paths: '*' and '?' match
# across folders, and a folder stands for everything under it.
excludeRegex='^$'
for pattern in "${patterns[@]}"; do
  pattern=${pattern#./}
  pattern=${pattern%/}
  [ -d "$root/$pattern" ] && pattern="$pattern/*"
  regex=$(printf '%s' "$root/$pattern" | sed -e 's/[][\.^$+(){}|]/\\&/g' -e 's/\*/.*/g' -e 's/?/./g')
  excludeRegex="$excludeRegex|^$regex\$"
done
isExcluded() { [[ $1 =~ $excludeRegex ]]; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

checkFormat() {
  local files=() rel unformatted=()
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The floor plain_load.c is kept byte for byte as it was given, so it is not ours to lay out.
    mapfile -t files < <(git -C "$root" ls-files '*.cpp' '*.h' '*.c' ':!:bench/plain_load.c')
  else
    mapfile -t files < <(cd "$root" && find src tools tests bench \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) ! -path bench/plain_load.c)
  fi
  echo "clang-format: ${#files[@]} files"
  for rel in "${files[@]}"; do
    [ -f "$root/$rel" ] && printf '%s\0' "$rel"
  done | xargs -0 -n 16 -P "$jobs" sh -c \
    'for file; do "$0" --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"; done' \
    "$clangFormat" | sort >"$scratch/unformatted"
  while read -r rel; do
    if isExcluded "$root/$rel"; then
      echo "left out, not laid out by clang-format: $rel"
    else
      unformatted+=("$rel")
    fi
  done <"$scratch/unformatted"
  if [ ${#unformatted[@]} -gt 0 ]; then
    (cd "$root" && "$clangFormat" --dry-run "${unformatted[@]}") 2>&1 | head -n 60
    echo "not laid out by clang-format (run $clangFormat -i on them): ${unformatted[*]}"
    failed=1
  fi
}

checkTidy() {
  local database=$build/compile_commands.json sources=() count n status
  if [ ! -f "$database" ]; then
    echo "no $database: configure a build with -DSM_TESTS=ON first" >&2
    exit 2
  fi
  # Every source the build compiles inside the repository, the build's own files aside.
  mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
    grep "^$root/" | grep -v "^$root/build" | sort -u)
  echo "clang-tidy: ${#sources[@]} sources of $database, $jobs at a time"
  count=${#sources[@]}
  for ((n = 0; n < count; n++)); do
    printf '%s\0%s\0' "${sources[$n]}" "$scratch/$n"
  done | xargs -0 -n 2 -P "$jobs" sh -c \
    '"$0" -p "$1" --quiet "$2" >"$3.out" 2>"$3.err"; echo $? >"$3.status"' "$clangTidy" "$build"
  # A header's findings come once for every source that includes it: print each once.
  # (The pattern goes through the environment: awk would read escapes in a -v value.)
  excluded=$excludeRegex kept=$scratch/kept left=$scratch/left awk '
    BEGIN { excluded = ENVIRON["excluded"]; kept = ENVIRON["kept"]; left = ENVIRON["left"] }
    /^[^ ]+:[0-9]+:[0-9]+: (warning|error): / || /^(warning|error): / {
      head = $0
      if (!(head in seen)) {
        seen[head] = 1
        path = head
        sub(/:[0-9]+:[0-9]+: .*/, "", path)
        target = (path ~ excluded) ? left : kept
        print head >> target
        printing = 1
      } else {
        printing = 0
      }
      next
    }
    printing { print >> target }
  ' "$scratch"/*.out /dev/null
  for ((n = 0; n < count; n++)); do
    status=$(cat "$scratch/$n.status")
    if [ "$status" != 0 ] && ! grep -q ': error: ' "$scratch/$n.out"; then
      echo "clang-tidy stopped on ${sources[$n]}:" && cat "$scratch/$n.err"
      failed=1
    fi
  done
  if [ -s "$scratch/left" ]; then
    echo "== findings in the files left out ($(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$scratch/left"))"
    cat "$scratch/left"
  fi
  if [ -s "$scratch/kept" ]; then
    echo "== clang-tidy findings ($(grep -cE '^([^ ]+:[0-9]+:[0-9]+: )?(warning|error): ' "$scratch/kept"))"
    cat "$scratch/kept"
    failed=1
  fi
}

cd "$root"
case "$mode" in
  format) checkFormat ;;
  tidy) checkTidy ;;
  all) checkFormat && checkTidy ;;
esac
exit "$failed"
