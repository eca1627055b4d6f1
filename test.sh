#!/usr/bin/env bash
# Installs what is missing, checks the layout, builds the Debian package and looks inside it,
# builds everything and runs every test: once in a normal build (with the real window under
# Xvfb) followed by clang-tidy over its sources, a short fuzzing run of the year-file and
# activity readers, the window tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# everything else once more under them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
"$here/scripts/install-deps.sh" test

echo "== layout of the tracked sources (clang-format)"
"$here/scripts/check-code.sh" format -j "$jobs"

echo "== the program alone, as ./run.sh builds it (no test packages needed)"
cmake -S "$here" -B "$here/build-program" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSM_TESTS=OFF >/dev/null
cmake --build "$here/build-program" -j "$jobs" --target stridemonitor

echo "== the Debian package, built in a Release build of its own, unpacked and checked"
"$here/scripts/check-package.sh" -j "$jobs" "$here/build-package"

echo "== normal build"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSM_TESTS=ON >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== clang-tidy over the normal build's sources"
"$here/scripts/check-code.sh" tidy -p "$here/build" -j "$jobs"

fuzzSeconds=${SM_FUZZ_SECONDS:-30}
echo "== fuzzing the year-file and activity readers for $fuzzSeconds s"
cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DSM_FUZZ=ON -DSM_WITH_SDL=OFF >/dev/null
cmake --build "$here/build-fuzz" -j "$jobs" --target year_file_fuzz fit_reader_fuzz activity_text_fuzz make_fit_seeds \
  archive_sources_fuzz make_archive_seeds
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/year_file" "$corpus/fit_reader" "$corpus/activity_text" "$corpus/archive_sources"
cp "$here"/tests/fuzz/corpus/* "$corpus/year_file"/ 2>/dev/null || true
"$here/build-fuzz/make_fit_seeds" "$corpus/fit_reader"
"$here/build-fuzz/make_archive_seeds" "$corpus/archive_sources"
cp "$here"/tests/files/*.gpx "$here"/tests/files/*.tcx "$here"/tests/files/*.csv "$corpus/activity_text"/
# The time is shared between the fuzzers, so the step takes as long as it did with one. A
# fuzzer that fails shows all it said, and the input it failed on is kept in
# build-fuzz/artifacts, so the fault can be looked at after the run.
mkdir -p "$here/build-fuzz/artifacts"
for target in year_file fit_reader activity_text archive_sources; do
  if ! "$here/build-fuzz/${target}_fuzz" -max_total_time=$((fuzzSeconds / 4 > 0 ? fuzzSeconds / 4 : 1)) \
    -max_len=4096 -timeout=10 -print_final_stats=1 -artifact_prefix="$here/build-fuzz/artifacts/${target}-" \
    "$corpus/$target" >"$corpus/$target.log" 2>&1; then
    echo "FAILED: ${target}_fuzz; what it said:"
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$corpus/$target.log" | tail -n 80
    ls -l "$here/build-fuzz/artifacts"
    exit 1
  fi
  tail -n 4 "$corpus/$target.log"
done

echo "== the window under the sanitizers"
# The window's own code runs under AddressSanitizer and UndefinedBehaviorSanitizer too. SDL
# and the X libraries are not built with them: leaks are not looked for, and the first-frame
# test's preloaded library may come before the runtime.
cmake -S "$here" -B "$here/build-sanitize-window" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSM_SANITIZE=ON -DSM_WITH_SDL=ON -DSM_TESTS=ON >/dev/null
cmake --build "$here/build-sanitize-window" -j "$jobs" --target stridemonitor window_probe \
  stridemonitor-icon weston_close_key first_frame_gate
ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize-window" --output-on-failure -j "$jobs" -R '^Window\.' \
  -E 'Valgrind'

echo "== the terminal under the sanitizers"
# The program and the report's charts in tmux, leaks looked for: the refusals of terminals
# the program cannot draw on end with 2, not with a report.
cmake --build "$here/build-sanitize-window" -j "$jobs" --target terminal_key_probe \
  stridemonitor-report
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize-window" --output-on-failure -j "$jobs" -R '^Terminal\.'

echo "== sanitizer build"
cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSM_SANITIZE=ON \
  -DSM_WITH_SDL=OFF -DSM_TESTS=ON >/dev/null
cmake --build "$here/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"
