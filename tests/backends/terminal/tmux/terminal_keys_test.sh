#!/usr/bin/env bash
# The keys and the mouse in a terminal give the same key texts and pointer events as in the
# window: each key sent by tmux, as its terminal sends it, against the texts of the one key
# table (the character 0 and the PC code for an extended key, code page 437 for a character).
# Usage: terminal_keys_test.sh KEY_PROBE
set -euo pipefail
probe=$(realpath "$1")
work=$(mktemp -d)
socket="sm-terminal-keys-$$"
# A session of its own even when the tests run inside tmux.
unset TMUX
tmux_() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

tmux_ new-session -d -x 80 -y 25 "env LANG=C.UTF-8 LC_ALL= '$probe' '$work/events'; sleep 60"
# The probe draws its ">" once the terminal reports the mouse, as tmux sees it.
tries=200
until [ "$(tmux_ capture-pane -p -t 0 | head -c 1)" = ">" ] &&
  [ "$(tmux_ display-message -p -t 0 '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ]; do
  sleep 0.05
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || fail "the probe did not start"
done

# Waits until the probe has written as many events as are expected so far: each key is heard
# before the next is sent, so that an Escape stays alone instead of starting a sequence.
heard() {
  local tries=200
  until [ "$(wc -l <"$work/events" 2>/dev/null || echo 0)" -ge "${#expected[@]}" ]; do
    sleep 0.02
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || break
  done
}

# tmux key name, then the key text in hex, or the pointer events, as the window gives them.
cases=(
  "Up:0048" "Down:0050" "Left:004b" "Right:004d" "Home:0047" "End:004f"
  "PPage:0049" "NPage:0051" "IC:0052" "DC:0053" "F1:003b" "F10:0044" "F11:0085" "F12:0086"
  "Escape:1b" "Enter:0d" "BSpace:08" "Tab:09" "BTab:000f" "C-a:01"
  "M-a:001e" "M-1:0078" "A:41" "é:82" "£:9c" "½:ab"
)
expected=()
for entry in "${cases[@]}"; do
  key=${entry%%:*}
  tmux_ send-keys -t 0 "$key"
  expected+=("${entry#*:}")
  heard
done
# A click at cell (3, 2), press and release in one write: its centre pixel, then both buttons.
tmux_ send-keys -t 0 -l $'\e[<0;3;2M\e[<0;3;2m'
expected+=("move 20 12" "buttons 1" "buttons 0")
heard
tmux_ send-keys -t 0 q
expected+=("71")
heard
printf '%s\n' "${expected[@]}" | diff -u - "$work/events" || fail "the keys gave other texts"
echo ok
