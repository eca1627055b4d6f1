#!/usr/bin/env bash
# The export and two reports over ten year files of 32766 entries each (the most a year may
# hold), by this build and another taken in turns, beside cat over the same bytes: for a
# change to what every entry goes through (its date, its day number), where the start-up of a
# program would hide it in report_figures.sh. First checks that both builds write the same
# bytes. Medians and minimums of ROUNDS runs each, in milliseconds.
# Usage: bench/export_report_turns.sh BUILD-DIR OTHER-BUILD-DIR [rounds]   (needs python3)
set -euo pipefail

build=$(cd "$1" && pwd)
other=$(cd "$2" && pwd)
rounds=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { for (i = 0; i < 32766; i++)
  printf "T, %d  %d 26 6.2  %d  30 \r\n", i % 12 + 1, i % 28 + 1, 30 + i % 60 }' > "$work/16.DAT"
for year in $(seq 17 25); do cp "$work/16.DAT" "$work/$year.DAT"; done

cd "$work"
python3 - "$build" "$other" "$rounds" <<'PY'
import statistics, subprocess, sys, time
build, other, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
years = [str(y) for y in range(16, 26)]
commands = {'cat': ['cat'] + [y + '.DAT' for y in years]}
for tag, folder in (('', build), (' (other)', other)):
    commands['export' + tag] = [folder + '/stridemonitor-export'] + years
    commands['report weeks' + tag] = [folder + '/stridemonitor-report', 'weeks']
    commands['report days' + tag] = [folder + '/stridemonitor-report', 'days']
for name in ('export', 'report weeks', 'report days'):
    one = subprocess.run(commands[name], capture_output=True).stdout
    two = subprocess.run(commands[name + ' (other)'], capture_output=True).stdout
    print(f'{name}: {len(one)} bytes, ' + ('the same in both builds' if one == two else 'NOT THE SAME'))
times = {name: [] for name in commands}
for _ in range(rounds):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[name].append((time.perf_counter() - start) * 1000)
floor = statistics.median(times['cat'])
print(f'{"command":24} {"median ms":>10} {"min ms":>8} {"x cat":>7}')
for name, values in times.items():
    median = statistics.median(values)
    print(f'{name:24} {median:10.1f} {min(values):8.1f} {median / floor:7.1f}')
PY
