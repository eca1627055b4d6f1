#!/usr/bin/env bash
# Installs with apt-get what a fresh Debian 12 lacks to build, run and test the program.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail

# dpkg-dev for the README's package step after ./run.sh: cpack's Depends come from
# dpkg-shlibdeps.
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev libpugixml-dev
  libncurses-dev dpkg-dev libarchive-dev nlohmann-json3-dev)
if [ "${1:-run}" = test ]; then
  packages+=(libgtest-dev clang libclang-rt-14-dev clang-tidy-14 clang-format-14 xvfb xdotool
    x11-apps x11-utils x11-xkb-utils openbox valgrind locales tmux weston libweston-10-dev
    file desktop-file-utils groff-base man-db librsvg2-bin)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

may_install() { [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  if ! may_install; then
    # Without root or sudo the user has to run it: the whole command, ready to paste.
    echo "Missing: ${missing[*]}" >&2
    echo "Please run as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number tests also run under a German locale, to show that numbers never follow it.
if [ "${1:-run}" = test ] && ! locale -a 2>/dev/null | grep -i '^de_DE\.utf-\?8$' >/dev/null; then
  if [ -f /etc/locale.gen ] && ! may_install; then
    echo "note: no de_DE.UTF-8 locale; as root, uncomment it in /etc/locale.gen and run" \
      "locale-gen, or that test will be skipped" >&2
  elif [ -f /etc/locale.gen ]; then
    as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    as_root locale-gen >/dev/null || echo "note: could not generate de_DE.UTF-8; that test will be skipped" >&2
  fi
fi
