#!/usr/bin/env bash
# Checks the manual pages and the desktop entry as man and a desktop read them: each page lays
# out with no warning from groff, has the sections a reader looks for, is named for its
# program, and names the other pages given under SEE ALSO; desktop-file-validate has nothing
# to say about the entry, which starts the program with its data folder outside a terminal.
# With --programs, each page's program in FOLDER is run too: --version prints the version,
# --help a usage line, and every option --help names has an entry under the page's OPTIONS.
# Each file is told by its name: a page ends in .1 or .1.gz, the entry in .desktop.
# Usage: scripts/check-shipped-files.sh [--programs FOLDER] FILE...
set -euo pipefail
programs=
if [ "${1:-}" = --programs ]; then
  programs=$2
  shift 2
fi
manuals=()
entries=()
for file in "$@"; do
  case "$file" in
    *.1 | *.1.gz) manuals+=("$file") ;;
    *.desktop) entries+=("$file") ;;
    *) echo "FAILED: $file is neither a manual page nor a desktop entry" && exit 2 ;;
  esac
done
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

source_of() { case "$1" in *.gz) gzip -dc "$1" ;; *) cat "$1" ;; esac; }
name_of() {
  local name
  name=$(basename "$1")
  name=${name%.gz}
  echo "${name%.1}"
}
# The lines of one section of a page's source, "\-" read as the "-" it shows.
section_of() {
  source_of "$1" | sed 's/\\-/-/g' | awk -v want=".SH $2" '
    /^\.SH / { line = $0; gsub(/"/, "", line); inside = (line == want); next }
    inside'
}

names=()
for manual in "${manuals[@]}"; do
  names+=("$(name_of "$manual")")
done

for manual in "${manuals[@]}"; do
  name=$(name_of "$manual")
  warnings=$(source_of "$manual" | groff -man -Tutf8 -ww -z 2>&1) ||
    fail "groff could not read $manual"
  [ -z "$warnings" ] || fail "groff warns about $manual: $warnings"
  shown=$(source_of "$manual" | MANWIDTH=80 man -l - 2>&1) ||
    fail "man could not show $manual: $shown"
  sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES "SEE ALSO")
  case "$name" in
    stridemonitor) sections+=("SCREENS AND KEYS" "YEAR FILES" ENVIRONMENT) ;;
    stridemonitor-import) sections+=(ENVIRONMENT EXAMPLES) ;;
    *) sections+=(EXAMPLES) ;;
  esac
  for section in "${sections[@]}"; do
    grep -qx "$section" <<<"$shown" || fail "$manual has no section $section"
  done
  # whatis and apropos read the program's name from the NAME line.
  [[ "$(section_of "$manual" NAME | head -n 1)" == "$name - "* ]] ||
    fail "the NAME line of $manual does not name $name"
  see_also=$(section_of "$manual" "SEE ALSO")
  for other in "${names[@]}"; do
    [ "$other" = "$name" ] && continue
    grep -qF -- "$other (1)" <<<"$see_also" || fail "$manual does not name $other(1) under SEE ALSO"
  done
  # A page of ours named anywhere in the page is one that is shipped.
  for named in $(source_of "$manual" | sed 's/\\-/-/g; s/\\%//g' |
    grep -oE 'stridemonitor[a-z-]* \(1\)' | sed 's/ (1)//' | sort -u); do
    # Looked up without a pipe: under pipefail, grep -q leaving at its first match could
    # make printf die of SIGPIPE and the page look wrong.
    [[ " ${names[*]} " == *" $named "* ]] || fail "$manual names $named(1), not shipped"
  done

  [ -n "$programs" ] || continue
  program=$programs/$name
  if [ ! -x "$program" ]; then
    fail "$program, the program of $manual, is missing"
    continue
  fi
  version=$("$program" --version 2>&1) || fail "$name --version ends with a failure"
  [ "$version" = "STRIDEMONITOR Version 4.1" ] || fail "$name --version says: $version"
  help=$("$program" --help 2>&1) || fail "$name --help ends with a failure"
  [[ "$help" == "Usage: $name "* ]] || fail "$name --help does not start with its usage: $help"
  # The tags of the OPTIONS list: each line that follows a .TP.
  tags=$(section_of "$manual" OPTIONS | awk 'tagged { print } { tagged = ($0 == ".TP") }')
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$tags" ||
      fail "$option, which $name --help names, has no entry under OPTIONS in $manual"
  done
done

for entry in "${entries[@]}"; do
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses $entry"
  [ -z "$said" ] || fail "desktop-file-validate says: $said"
  for line in "Exec=stridemonitor --data" "Terminal=false" "Icon=stridemonitor" "Type=Application"; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
  done
done

[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
