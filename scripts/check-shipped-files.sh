#!/usr/bin/env bash
# Checks the manual page and the desktop entry as a desktop reads them: the page lays out
# with no warning from groff, and desktop-file-validate has nothing to say about the entry,
# which starts the program with its data folder outside a terminal.
# Usage: scripts/check-shipped-files.sh MANUAL(.1 or .1.gz) DESKTOP_ENTRY
set -euo pipefail
manual=$1
entry=$2
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

page() { case "$manual" in *.gz) gzip -dc "$manual" ;; *) cat "$manual" ;; esac; }

warnings=$(page | groff -man -Tutf8 -ww -z 2>&1) || fail "groff could not read $manual"
[ -z "$warnings" ] || fail "groff warns about $manual: $warnings"
shown=$(page | MANWIDTH=80 man -l - 2>&1) || fail "man could not show $manual: $shown"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "SCREENS AND KEYS" "YEAR FILES" FILES \
  "EXIT STATUS"; do
  grep -qx "$section" <<<"$shown" || fail "the manual page has no section $section"
done

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses $entry"
[ -z "$said" ] || fail "desktop-file-validate says: $said"
for line in "Exec=stridemonitor --data" "Terminal=false" "Icon=stridemonitor" "Type=Application"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done

[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
