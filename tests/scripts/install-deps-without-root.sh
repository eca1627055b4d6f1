#!/usr/bin/env bash
# scripts/install-deps.sh on a machine that lacks everything, for a user without root and
# without sudo: it installs nothing, ends with status 1 and prints the one command that would,
# with every package that root's run of it installs (dpkg-dev among them, for the README's
# package step). The commands it calls are stand-ins: id says the user FAKE_UID, dpkg-query
# knows no package, apt-get writes down what it was asked, and there is no sudo.
# Usage: tests/scripts/install-deps-without-root.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/install-deps.sh
stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT
printf '#!/bin/bash\n[ "$1" = -u ] && echo "$FAKE_UID"\n' >"$stand_ins/id"
printf '#!/bin/bash\nexit 1\n' >"$stand_ins/dpkg-query"
printf '#!/bin/bash\n[ "$1" = install ] && echo "$*" >>"%s/asked"\nexit 0\n' "$stand_ins" \
  >"$stand_ins/apt-get"
printf '#!/bin/bash\necho de_DE.utf8\n' >"$stand_ins/locale"
chmod +x "$stand_ins"/*
for tool in env grep; do ln -s "$(command -v "$tool")" "$stand_ins/$tool"; done
bash=$(command -v bash)

failed=0
for set in run test; do
  status=0
  errors=$(PATH=$stand_ins FAKE_UID=1000 "$bash" "$script" "$set" 2>&1 >/dev/null) || status=$?
  line=$(printf '%s\n' "$errors" | sed -n 's/^  apt-get update && apt-get install -y --no-install-recommends //p')
  rm -f "$stand_ins/asked"
  PATH=$stand_ins FAKE_UID=0 "$bash" "$script" "$set" >/dev/null
  installed=$(sed 's/^install -y -qq --no-install-recommends //' "$stand_ins/asked")
  if [ "$status" -ne 1 ] || [ -z "$line" ] || [ "$line" != "$installed" ]; then
    echo "FAILED ($set): status $status; as root it installs: $installed"
    printf 'without root it says:\n%s\n' "$errors"
    failed=1
  fi
  case " $line " in
    *" dpkg-dev "*) ;;
    *) echo "FAILED ($set): no dpkg-dev in: $line"; failed=1 ;;
  esac
done
exit $failed
