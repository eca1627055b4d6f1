#!/usr/bin/env bash
# Builds the Debian package from a Release build of the program alone, unpacks it with
# dpkg-deb into a scratch folder, and checks what lands there: the program and its
# companions, which run, the window module, their manual pages, the desktop entry, the icons
# at every size, the licence, and nothing else.
# Usage: scripts/check-package.sh [-j jobs] [BUILD_FOLDER]   (default: build-package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [ "${1:-}" = -j ]; then
  jobs=$2
  shift 2
fi
build=${1:-$root/build-package}
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSM_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/stridemonitor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/stridemonitor_4.1.0_*.deb)
echo "package: ${package#"$build/"}"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = stridemonitor ] || fail "the package is named $(field Package)"
[ "$(field Version)" = 4.1.0 ] || fail "the package's version is $(field Version)"
[ "$(field Maintainer)" = "the STRIDEMONITOR developers" ] || fail "maintainer: $(field Maintainer)"
[ -n "$(field Section)" ] || fail "the package has no section"
# SDL only for the window module, where X is not: recommended, so that the program runs
# without it on X and in a terminal.
case "$(field Depends)" in
  *libsdl2*) fail "the package depends on SDL: Depends: $(field Depends)" ;;
  *libx11-6*) ;;
  *) fail "the package does not depend on libX11: Depends: $(field Depends)" ;;
esac
case "$(field Recommends)" in
  *libsdl2-2.0-0*) ;;
  *) fail "the package does not recommend SDL: Recommends: $(field Recommends)" ;;
esac

icons=()
for size in 16 32 48 64 128 256; do
  icons+=("usr/share/icons/hicolor/${size}x${size}/apps/stridemonitor.png")
done
programs=(stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report
  stridemonitor-edit)
manuals=()
for program in "${programs[@]}"; do
  manuals+=("usr/share/man/man1/$program.1.gz")
done
module=usr/lib/stridemonitor/stridemonitor-sdl.so
expected=$(printf '%s\n' "${programs[@]/#/usr/bin/}" "$module" "${manuals[@]}" \
  usr/share/applications/stridemonitor.desktop usr/share/doc/stridemonitor/copyright "${icons[@]}" |
  sort)
landed=$(cd "$unpacked" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$landed" = "$expected" ] || fail "the package holds:"$'\n'"$landed"$'\n'"instead of:"$'\n'"$expected"

# A PNG's width and height stand in its header at bytes 16 to 23.
for icon in "${icons[@]}"; do
  [ -f "$unpacked/$icon" ] || continue
  size=${icon#usr/share/icons/hicolor/}
  size=${size%%x*}
  signature=$(od -An -tx1 -N8 "$unpacked/$icon" | tr -d ' \n')
  dimensions=$(od -An -tu1 -j16 -N8 "$unpacked/$icon" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$signature" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  [ "$dimensions" = "$size $size" ] || fail "$icon is $dimensions pixels"
done

grep -q "MIT License" "$unpacked/usr/share/doc/stridemonitor/copyright" ||
  fail "the copyright file is not the licence"
# The pages as man reads them, each beside the packaged program it describes, which runs.
shipped=("${manuals[@]/#/$unpacked/}" "$unpacked/usr/share/applications/stridemonitor.desktop")
said=$("$root/scripts/check-shipped-files.sh" --programs "$unpacked/usr/bin" "${shipped[@]}") ||
  fail "the packaged manual pages, programs or desktop entry:"$'\n'"$said"

# The packaged program finds the packaged module where only Wayland is: with a socket that no
# compositor answers, it gets as far as SDL's refused connection.
runtime=$(mktemp -d)
trap 'rm -rf "$unpacked" "$runtime"' EXIT
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die' \
  "$runtime/wayland-0"
said=$(cd "$runtime" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  XDG_RUNTIME_DIR="$runtime" "$unpacked/usr/bin/stridemonitor" --window 2>&1 </dev/null) || true
case "$said" in
  *"(SDL: "*) ;;
  *) fail "the packaged program did not reach SDL through its module: $said" ;;
esac

[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
