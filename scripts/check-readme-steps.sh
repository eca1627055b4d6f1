#!/usr/bin/env bash
# Runs the README's steps on a machine as it came, as a new user would: `./run.sh` (with
# --version, so that the program it starts ends at once), then every line of the README's
# Installing block as written, which installs under /usr/local and makes the Debian package;
# then installs that package with apt-get and runs each of its programs. The lines are read
# out of the README, so the check follows what the README says.
# For a throwaway machine only (CI's, or shared/bench/fresh-debian.sh's): it installs
# system-wide, and it runs as root or with sudo, as the README's lines do.
# Usage: scripts/check-readme-steps.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# As root with no sudo (a minimal Debian), "sudo" in the README's lines is root's own call.
if ! command -v sudo >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  sudo() { "$@"; }
fi

echo "== ./run.sh --version"
./run.sh --version </dev/null

block=$(sed -n '/^## Installing/,/^## /p' README.md | sed -n '/^```sh$/,/^```$/p' | sed '1d;$d')
[ -n "$block" ] || { echo "FAILED: the README has no Installing block"; exit 1; }
echo "== the README's Installing block"
echo "$block"
# One shell for the block, as a user types it, so that its `cd` holds for the next line.
(
  set -euo pipefail
  eval "$block"
)

package=$(ls build-release/stridemonitor_*.deb)
echo "== apt-get install ./$package"
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package" >/dev/null
for program in stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report \
  stridemonitor-edit; do
  for bin in /usr/local/bin /usr/bin; do
    "$bin/$program" --version >/dev/null || { echo "FAILED: $bin/$program --version"; exit 1; }
  done
done
echo "the README's steps pass"
