#!/usr/bin/env bash
# Checks that includes point down the house and never go round in a loop: each room of src/
# (and each tool) may include only itself and the rooms named for it below, and no chain of
# includes between our own files comes back to where it started.
# With --rooms it checks nothing and prints the house as it is: each arrow from a room to a room
# it includes, with the number of includes, and the rooms from the ground floor up (tsort);
# it reads any checkout, an older one with other rooms too.
# Usage: scripts/check-layers.sh [--rooms] [ROOT]
set -euo pipefail
rooms=false
if [ "${1:-}" = --rooms ]; then
  rooms=true
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The rooms each room may use besides itself. The runner's data (the year file, its reader and
# writer, the entry rules) stands on the ground floor and draws nothing, so the companions use
# it without the screen layer; the command line all four programs read alike stands beside the
# data, below the screens, for the same reason; a backend uses the screen layer's seam and pure
# helpers; the shell alone chooses a backend; the report companion writes its CSV as the export
# does; the editor marks the import record's lines of the runs it changes; the tools sit on
# top.
declare -A mayUse=(
  [base]=""
  [data]="base"
  [screen]="base"
  [backends/headless]="base screen"
  [backends/terminal]="base screen"
  [backends/x11]="base screen"
  [backends/sdl]="base screen"
  [log_screens]="base data screen"
  [reports]="base data screen log_screens"
  [coaching]="base data screen log_screens reports"
  [command_line]="base data"
  [import]="base data command_line"
  [export]="base data command_line"
  [report_command]="base data command_line export"
  [edit]="base data command_line import"
  [shell]="base data screen log_screens reports coaching command_line backends backends/headless backends/terminal backends/x11 backends/sdl"
  [tools/replay]="base data screen log_screens reports coaching shell backends/headless replay"
  [tools/icon]="base screen"
)

roomOf() {  # a path below src/ or tools/, or an include name, to its room
  local path=$1
  path=${path#src/}
  case $path in
    tools/*) local rest=${path#tools/}; echo "tools/${rest%%/*}" ;;
    backends/*/*) local rest=${path#backends/}; echo "backends/${rest%%/*}" ;;
    */*) echo "${path%%/*}" ;;
    *) echo "" ;;
  esac
}

# The files of ours a file includes, as named: quoted, or in angle brackets where the name is a
# file of src/ (the compiler finds those too, as src/ is on every include path), with any spacing
# the preprocessor allows around the # and the word. A name that climbs with .. is read from
# where it lands, the including file's folder first, so that "../screen/screen.h" counts as the
# screen's.
includesOf() {
  local name folder
  folder=$(dirname "$1")
  while IFS= read -r name; do
    if [[ $name == *..* ]]; then
      if [ -e "$folder/$name" ]; then
        name=$(realpath -m --relative-to=src "$folder/$name")
      else
        name=$(realpath -m --relative-to=src "src/$name")
      fi
    fi
    echo "$name"
  done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/p' "$1")
  while IFS= read -r name; do
    [ -f "src/$name" ] && echo "$name"
  done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1/p' "$1")
}

status=0
edges=$(mktemp)
roomEdges=$(mktemp)
trap 'rm -f "$edges" "$roomEdges"' EXIT
while IFS= read -r file; do
  from=$(roomOf "$file")
  [ -n "$from" ] || continue
  if [ -z "${mayUse[$from]+set}" ] && ! $rooms; then
    echo "check-layers: $file is in a room with no entry here ($from): add it" >&2
    status=1
    continue
  fi
  while IFS= read -r included; do
    [ -n "$included" ] || continue
    to=$(roomOf "$included")
    # tools include their own folder by its bare name (tools/ is on their include path)
    case $from in tools/*) [ "$to" = "${from#tools/}" ] && to=$from ;; esac
    if [ -f "src/$included" ]; then
      echo "src/$included $file" >>"$edges"
    fi
    [ "$to" = "$from" ] && continue
    echo "$from $to" >>"$roomEdges"
    $rooms && continue
    if [[ " ${mayUse[$from]} " != *" $to "* ]]; then
      echo "check-layers: $file includes $included: $from may not use $to" >&2
      status=1
    fi
  done < <(includesOf "$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h')

if $rooms; then
  sort "$roomEdges" | uniq -c | sort -k2,2 -k3,3 | awk '{ printf "%s -> %s: %d\n", $2, $3, $1 }'
  # tsort puts a room before those it includes; read backwards, the floors from the bottom.
  # Each room's floor is one above the highest room it includes.
  if order=$(sort -u "$roomEdges" | tsort 2>"$edges.err"); then
    declare -A floor=()
    top=0
    while IFS= read -r room; do
      level=0
      while read -r _ to; do
        [ $((floor[$to] + 1)) -gt $level ] && level=$((floor[$to] + 1))
      done < <(grep "^$room " "$roomEdges" | sort -u)
      floor[$room]=$level
      [ $level -gt $top ] && top=$level
    done < <(tac <<<"$order")
    echo "no loop; the floors, from the ground up:"
    for ((level = 0; level <= top; level++)); do
      echo "  $level: $(for room in "${!floor[@]}"; do
        [ "${floor[$room]}" -eq $level ] && echo "$room"; done | sort | tr '\n' ' ' | sed 's/ $//')"
    done
  else
    echo "the rooms go round in a loop:"
    cat "$edges.err"
  fi
  rm -f "$edges.err"
  exit 0
fi

# A header that includes itself in a ring makes tsort say "loop".
if ! tsort "$edges" >/dev/null 2>"$edges.err"; then
  echo "check-layers: includes go round in a loop:" >&2
  cat "$edges.err" >&2
  status=1
fi
rm -f "$edges.err"
[ $status -eq 0 ] && echo "check-layers: every include points down, no loop"
exit $status
