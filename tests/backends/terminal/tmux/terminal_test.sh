#!/usr/bin/env bash
# The program in a terminal, under a detached tmux session of its own: the screens as a user
# sees them (compared with the expected captures), a click by an SGR mouse report, a terminal
# too small until it is resized, the ASCII form under the C locale and on the Linux console,
# terminals of 16 colours, of 8 and without colours, blank rows sent as erases where the
# terminal erases in the background colour, terminals the program cannot draw on, the memory a
# huge terminal costs, bytes that are not UTF-8 typed as keys, and the ways out (E, the stop
# signals, a crash, a hang-up, an error screen) each giving the terminal back as it was.
# Usage: terminal_test.sh PROGRAM CASE
#   CASE: screens, bars, resize, ascii, console, sixteen, eight, mono, erases, refused, memory,
#         ends, failure, bytes
set -euo pipefail
program=$(realpath "$1")
case=$2
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/expected
work=$(mktemp -d)
mkdir -p "$work/run"
cp "$here/../../../files/88.DAT" "$work/run/"
# Each start gets a server of its own: a server just told to end may still hold its socket
# while the next session starts, which would then find it going away.
serial=0
socket="sm-terminal-$$-$case-$serial"
# A session of its own even when the tests run inside tmux.
unset TMUX
tmux_() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($case): $*"
  echo "--- the pane as last read:"
  cat "$work/screen.txt" 2>/dev/null || true
  exit 1
}

# The terminal's modes that the program may change, as tmux sees them.
modes() {
  tmux_ display-message -p -t 0 "keypad #{keypad_flag} keypad_cursor #{keypad_cursor_flag} \
cursor #{cursor_flag} alternate #{alternate_on} mouse #{mouse_any_flag}#{mouse_button_flag}\
#{mouse_standard_flag}#{mouse_all_flag}#{mouse_sgr_flag}#{mouse_utf8_flag} \
insert #{insert_flag} wrap #{wrap_flag} origin #{origin_flag}"
}

# Starts the program in a session of WIDTH x HEIGHT under the locale LANG, behind an optional
# shell PREFIX and with optional ARGUMENTS; the pane's shell keeps the program's status once it
# ends, and the pane stays.
# The pane waits for a file before the program starts, so that the terminal's modes are read
# as the program finds them, and its shell stays after the program's end, so that they are
# read as the program leaves them (tmux hides the cursor of a pane whose command has ended).
# Both waits end with the test's folder too, so a shell that ignores the hang-up (the case of
# SIGHUP ignored) is not left behind once the test has gone.
start() {
  local width=$1 height=$2 lang=$3 prefix=${4:-} arguments=${5:-}
  rm -f "$work/status" "$work/go" "$work/done"
  tmux_ kill-server >/dev/null 2>&1 || true
  serial=$((serial + 1))
  socket="sm-terminal-$$-$case-$serial"
  tmux_ new-session -d -x "$width" -y "$height" -c "$work/run" \
    "until [ -e '$work/go' ]; do [ -d '$work' ] || exit; sleep 0.02; done; ${prefix}env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LANG=$lang LC_ALL= '$program' $arguments; echo \$? >'$work/status'; until [ -e '$work/done' ] || [ ! -d '$work' ]; do sleep 0.02; done" \; \
    set-option remain-on-exit on >/dev/null
  modes >"$work/modes-before"
  # With $piped set, every byte the program writes to the pane is kept in that file.
  [ -z "${piped:-}" ] || tmux_ pipe-pane -O -t 0 "cat >>'$piped'"
  : >"$work/go"
  local shell tries=200
  shell=$(tmux_ display-message -p -t 0 '#{pane_pid}')
  pid=
  # The program's own process (the shell's waits are other children), or its status where it
  # ended at once.
  while [ -z "$pid" ] && [ ! -s "$work/status" ] && [ "$tries" -gt 0 ]; do
    pid=$(pgrep -P "$shell" -x "$(basename "$program" | cut -c1-15)" | head -n 1 || true)
    [ -n "$pid" ] || sleep 0.05
    tries=$((tries - 1))
  done
  [ -n "$pid" ] || [ -s "$work/status" ] || fail "the program did not start"
}

capture() { tmux_ capture-pane -p -t 0 >"$work/screen.txt"; }
flag() { tmux_ display-message -p -t 0 "#{$1}"; }

# Waits until the pane shows TEXT.
wait_text() {
  local text=$1 tries=200
  while [ "$tries" -gt 0 ]; do
    capture
    grep -qF -- "$text" "$work/screen.txt" && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the pane did not show '$text'"
}

# The pane as it is, for screen_holds.
pane() {
  capture
  cat "$work/screen.txt"
}

# Waits until READER (pane unless told) gives every line of the file EXPECTED: curses draws a
# screen in several writes, and a reading taken between them is read again, never compared.
# On the deadline it fails with WHAT, the expected lines beside the last reading.
screen_holds() {
  local file=$1 what=$2 reader=${3:-pane} tries=200
  while [ "$tries" -gt 0 ]; do
    "$reader" >"$work/compared.txt"
    cmp -s "$file" "$work/compared.txt" && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  echo "--- the expected lines (-) beside the last reading (+):"
  diff -u "$file" "$work/compared.txt" || true
  fail "$what"
}

# Waits until the pane shows TEXT, then until it holds two like readings in a row: a screen
# with no capture yet to wait for.
wait_still() {
  wait_text "$1"
  local tries=200
  while [ "$tries" -gt 0 ]; do
    cp "$work/screen.txt" "$work/before.txt"
    sleep 0.1
    capture
    cmp -s "$work/before.txt" "$work/screen.txt" && return 0
    tries=$((tries - 1))
  done
  fail "the pane did not stop changing"
}

# Waits until the pane is the expected capture NAME, the screen that shows TEXT.
expect_screen() {
  # SM_UPDATE_EXPECTED=1 writes the captures anew, to be looked at before they are kept.
  if [ "${SM_UPDATE_EXPECTED:-}" = 1 ]; then
    wait_still "$2"
    cp "$work/screen.txt" "$expected/$1.txt"
  fi
  screen_holds "$expected/$1.txt" "the pane did not become the $1 ('$2'), as in $expected/$1.txt"
}

# Past the title to the menu.
to_menu() {
  wait_text "TYPE ANY KEY TO CONTINUE"
  tmux_ send-keys -t 0 x
  wait_text "For coaching advice,"
}

# The menu's KEY, then DIGITS... and Enter at the year question.
ask_year() {
  local key=$1
  shift
  tmux_ send-keys -t 0 "$key"
  wait_text "Enter the last two digits of the year"
  tmux_ send-keys -t 0 "$@" Enter
}

wait_dead() {
  local tries=200
  while [ "$tries" -gt 0 ]; do
    [ -s "$work/status" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the program did not end"
}

# The program ended with STATUS and gave the terminal back: its modes as they were before the
# start (keypad, cursor, main screen, no mouse reports), and the screen the program's gone (a
# terminal without a second screen, given "stays", keeps the last one).
expect_restored() {
  wait_dead
  [ "$(cat "$work/status")" = "$1" ] || fail "the program ended with $(cat "$work/status")"
  modes >"$work/modes-after"
  diff -u "$work/modes-before" "$work/modes-after" || fail "the terminal's modes were not given back"
  [ "$(flag alternate_on)" = 0 ] || fail "the terminal was left on the program's screen"
  capture
  [ "${2:-}" = stays ] && return 0
  ! grep -qF "STRIDEMONITOR Version" "$work/screen.txt" || fail "the menu stayed on the terminal"
}

# The pane of 100 x 29 less the margins of a centred screen.
centred_menu() {
  capture
  sed -n 3,27p "$work/screen.txt" | sed 's/^          //'
}

case $case in
  screens)
    start 80 25 C.UTF-8
    expect_screen title "TYPE ANY KEY TO CONTINUE"
    [ "$(flag mouse_any_flag)$(flag mouse_sgr_flag)" = 11 ] || fail "no mouse reports asked for"
    tmux_ send-keys -t 0 x
    expect_screen menu "STRIDEMONITOR Version 4.1"
    # The bar in the palette's yellow with light blue letters (256 colours: 227 and 63).
    tmux_ capture-pane -p -e -t 0 | sed -n 11p | grep -q '48;5;227m.*38;5;63mTo' ||
      fail "the bar is not yellow with light blue letters"
    # A click on the table's row, as xterm reports it: press and release, 1-based cells.
    tmux_ send-keys -t 0 -l $'\e[<0;30;13M\e[<0;30;13m'
    wait_text "Enter the last two digits of the year"
    tmux_ send-keys -t 0 8 8 Enter
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_table "MONTH'S TOTAL MILES"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 G
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_graph "miles run this month"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 M
    expect_screen year_graph "JAN  FEB"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 C
    wait_text "IN MINUTES"
    tmux_ send-keys -t 0 -l 19.8
    tmux_ send-keys -t 0 Enter
    wait_text "10K"
    tmux_ send-keys -t 0 A
    expect_screen coaching_advice "(Run the 880"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  bars)
    # April of 1990: eight runs, bars 6 pixels wide at 18 apart, half of them across a cell's
    # edge. Each is one column of cells in its class's colour (256 colours: cyan 37, yellow
    # 227, light magenta 207, on the screen's blue 19), its top a block by eighths in that
    # column, with the screen between.
    cp "$here/../../../files/terminal_90.DAT" "$work/run/90.DAT"
    start 80 25 C.UTF-8
    to_menu
    ask_year G 9 0
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 4
    expect_screen month_bars "miles run this month"
    # Row 21, just above the axis: the colour each cell shows, columns 8 to 25 (a full block
    # shows its foreground, a blank its background; the colours go on from line to line, and
    # the blanks at a line's end are left out).
    colours=$(tmux_ capture-pane -p -e -t 0 | sed -n 1,21p | perl -CS -ne '
      my @cells;
      while (/\G(?:\e\[([0-9;]*)m|(.))/gc) {
        if (defined $1) {
          my $sgr = $1;
          $fg = $1 if $sgr =~ /38;5;(\d+)/;
          $bg = $1 if $sgr =~ /48;5;(\d+)/;
        } elsif ($2 ne "\n") {
          push @cells, $2 eq "\x{2588}" ? $fg : $bg;
        }
      }
      print join(" ", @cells[7..24]), "\n" if $. == 21')
    [ "$colours" = "19 37 19 227 19 207 19 19 37 19 227 19 37 19 207 19 19 227" ] ||
      fail "the bars are not one column each: $colours"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  resize)
    start 80 24 C.UTF-8
    expect_screen request "needs a terminal"
    tmux_ resize-window -t 0 -x 80 -y 25
    expect_screen title "TYPE ANY KEY TO CONTINUE"
    # Too small again and back: the program's screen is the one it left.
    tmux_ send-keys -t 0 x
    wait_text "STRIDEMONITOR Version 4.1"
    tmux_ resize-window -t 0 -x 70 -y 25
    wait_text "this one is 70 × 25"
    # A narrow one still shows its own size, the words going on over the next rows.
    tmux_ resize-window -t 0 -x 40 -y 25
    wait_text "25; this one is 40 × 25"
    tmux_ resize-window -t 0 -x 100 -y 29
    # Centred: 10 columns and 2 rows of margin.
    screen_holds "$expected/menu.txt" "the menu is not centred" centred_menu
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  ascii)
    start 80 25 C
    expect_screen title_ascii "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    expect_screen menu_ascii "STRIDEMONITOR Version 4.1"
    # The bar is a band of its yellow behind the letters, as in the window, not a row of marks.
    tmux_ capture-pane -p -e -t 0 | sed -n 11p | grep -q '48;5;227m    .*38;5;63mTo' ||
      fail "the bar is not a yellow band under LANG=C"
    ask_year G 8 8
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_graph_ascii "miles run this month"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  console)
    # The Linux console's fonts hold neither braille nor most box drawing: ASCII, as under C.
    start 80 25 C.UTF-8 "TERM=linux "
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    # No mouse there either: no bar until a key moves it.
    expect_screen menu_console "STRIDEMONITOR Version 4.1"
    ask_year G 8 8
    wait_text "ENTER THE MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3 Enter
    expect_screen month_graph_ascii "miles run this month"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    # The console has no second screen: the last one stays.
    expect_restored 0 stays
    ;;
  sixteen)
    # A terminal of 16 colours (an entry of our own, as the base system has none): the month
    # graph's bars in their classes' colours, as blocks.
    mkdir -p "$work/terminfo"
    printf 'sm-16color|16 colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n' >"$work/sm16.ti"
    tic -x -o "$work/terminfo" "$work/sm16.ti"
    start 80 25 C.UTF-8 "TERMINFO='$work/terminfo' TERM=sm-16color "
    to_menu
    ask_year G 8 8
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_graph_16 "miles run this month"
    # The legend and the bars in the classes' colours (tmux gives colours 8 to 15 as 90 to 97):
    # cyan, yellow, light magenta.
    legend=$(tmux_ capture-pane -p -e -t 0 | sed -n 1p)
    for colour in 36 93 95; do
      grep -q $'\e\\['"$colour"'m(' <<<"$legend" || fail "the legend lacks colour $colour"
    done
    tmux_ capture-pane -p -e -t 0 | sed -n 15,21p | grep -qE $'\e\\[93m(▁|▂|▃|▄|▅|▆|▇|█)' ||
      fail "no yellow bar among the blocks"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  eight)
    # A terminal of 8 colours, where only a foreground shows brightness (as bold): the month
    # graph's bright classes (yellow, light magenta) stay foregrounds, never a background that
    # would show them dark.
    start 80 25 C.UTF-8 "TERM=xterm "
    to_menu
    ask_year G 8 8
    wait_text "MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 3
    expect_screen month_graph_8 "miles run this month"
    ! tmux_ capture-pane -p -e -t 0 | sed -n 1,22p | grep -q $'\e\\[4[35]m' ||
      fail "a bright class's colour was given as a background"
    tmux_ capture-pane -p -e -t 0 | sed -n 15,21p | grep -qE $'\e\\[1m\e\\[33m(▁|▂|▃|▄|▅|▆|▇|█)' ||
      fail "no bold yellow bar among the blocks"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  erases)
    # A row's blank rest in a colour goes out as one erase where the terminal erases in the
    # background colour (tmux, though its own descriptions do not say so), and as blanks where
    # its description gives no sign of it (GNU screen's, which tmux also answers to): the same
    # screens either way.
    for term in tmux-256color screen-256color; do
      piped="$work/$term.bytes"
      : >"$piped"
      start 80 25 C.UTF-8 "TERM=$term "
      expect_screen title "TYPE ANY KEY TO CONTINUE"
      tmux_ send-keys -t 0 x
      expect_screen menu "STRIDEMONITOR Version 4.1"
      tmux_ send-keys -t 0 E
      expect_restored 0
      tmux_ kill-server
    done
    piped=
    erases=$(grep -o $'\e\\[K' "$work/tmux-256color.bytes" | wc -l)
    [ "$erases" -ge 10 ] || fail "tmux was sent $erases erases of a row's rest"
    ! grep -q $'\e\\[K' "$work/screen-256color.bytes" ||
      fail "a terminal that may not erase in the background colour was sent an erase"
    [ "$(stat -c %s "$work/tmux-256color.bytes")" -lt "$(stat -c %s "$work/screen-256color.bytes")" ] ||
      fail "the erases did not make the screens shorter"
    ;;
  refused)
    # Terminals the program cannot draw on, when told to use the terminal: an unknown one, one
    # that cannot place the cursor, a generic type. Each is refused from its description alone,
    # before curses makes a screen (a screen curses fails to make leaks inside the library,
    # which the sanitizers would report).
    mkdir -p "$work/terminfo"
    printf 'sm-generic|generic,\n\tgn, use=xterm-256color,\n' >"$work/generic.ti"
    tic -x -o "$work/terminfo" "$work/generic.ti"
    for term in sm-no-such-terminal dumb sm-generic; do
      start 80 25 C.UTF-8 "TERMINFO='$work/terminfo' TERM=$term " --terminal
      wait_dead
      [ "$(cat "$work/status")" = 2 ] || fail "TERM=$term ended with $(cat "$work/status")"
      tmux_ capture-pane -p -S - -t 0 >"$work/screen.txt"
      grep -qF "stridemonitor: this terminal (TERM=$term) cannot be used" "$work/screen.txt" ||
        fail "TERM=$term was not refused in so many words"
      tmux_ kill-server
    done
    ;;
  memory)
    # A huge terminal costs the program no more than a small one, and nothing stays behind.
    start 80 25 C.UTF-8
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    wait_text "STRIDEMONITOR Version 4.1"
    peak_before=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    tmux_ resize-window -t 0 -x 10000 -y 10000
    # The menu drawn again at its place in the huge pane: centred in the corner that the
    # program uses of it.
    tries=200
    until tmux_ capture-pane -p -t 0 -S 37 -E 61 | grep -qF "STRIDEMONITOR Version 4.1"; do
      tries=$((tries - 1))
      [ "$tries" -gt 0 ] || fail "the menu was not drawn in the huge terminal"
      sleep 0.05
    done
    tmux_ resize-window -t 0 -x 80 -y 25
    screen_holds "$expected/menu.txt" "the menu did not come back"
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    # The huge terminal costs a few megabytes at most (curses given its whole size took gigabytes);
    # the program stays small (under the sanitizers, whose own memory is most of it, only the
    # first holds).
    [ $((peak - peak_before)) -lt 8192 ] ||
      fail "the huge terminal took $((peak - peak_before)) kB (peak $peak kB)"
    # grep reads ldd to its end: under pipefail, grep -q leaving at the first match could kill
    # ldd with SIGPIPE and take a sanitizer build for a plain one.
    if ! ldd "$program" | grep libasan >/dev/null; then
      [ "$peak" -lt $((16 * 1024)) ] || fail "the program's peak memory was $peak kB"
    fi
    tmux_ send-keys -t 0 E
    expect_restored 0
    ;;
  mono)
    # A terminal without colours (nor mouse reports): the 2-colour canvas, light as reversed.
    start 80 25 C.UTF-8 "TERM=vt100 "
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ send-keys -t 0 x
    expect_screen menu_mono "For coaching advice,"
    ! tmux_ capture-pane -p -e -t 0 | grep -q $'\e\\[[0-9;]*[34][0-9]m' ||
      fail "colours were sent to a terminal that has none"
    # April of 1990 on the 2-colour canvas: each bar one column, filled, outlined (light
    # shade) or hatched (medium shade) below its top by eighths, with the screen between.
    cp "$here/../../../files/terminal_90.DAT" "$work/run/90.DAT"
    ask_year G 9 0
    wait_text "ENTER THE MONTH TO BE GRAPHED"
    tmux_ send-keys -t 0 4 Enter
    expect_screen month_bars_mono "miles run this month"
    row=$(perl -CSD -ne 'print substr($_, 7, 18) if $. == 21' "$work/screen.txt")
    [ "$row" = " ░ ▒ █  ░ ▒ ░ █  ▒" ] || fail "the bars are not one column each: '$row'"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 M
    expect_screen year_bars_mono "JAN  FEB"
    tmux_ send-keys -t 0 x
    wait_text "For coaching advice,"
    tmux_ send-keys -t 0 E
    expect_restored 0 stays
    ;;
  ends)
    # A stop signal is the close button: the program ends as it does on close, with 0; so is
    # a hang-up that leaves the terminal there.
    for signal in TERM HUP; do
      start 80 25 C.UTF-8
      to_menu
      kill -"$signal" "$pid"
      expect_restored 0
      tmux_ kill-server
    done
    # A crash (here a SIGSEGV from outside) still gives the terminal back before the end.
    start 80 25 C.UTF-8
    to_menu
    kill -SEGV "$pid"
    expect_restored 139
    tmux_ kill-server
    # A hang-up with SIGHUP ignored: the end of input alone ends it, and nothing spins.
    start 80 25 C.UTF-8 "trap '' HUP; "
    wait_text "TYPE ANY KEY TO CONTINUE"
    tmux_ kill-server
    tries=100
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
      sleep 0.05
      tries=$((tries - 1))
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the program kept running after the hang-up"; }
    ;;
  failure)
    # The error screen's line for standard error waits until the terminal is given back, so
    # that it neither lands in the middle of the screen nor vanishes with it.
    cp "$here/../../../files/reader_bad_number.DAT" "$work/run/88.DAT"
    start 80 25 C.UTF-8
    to_menu
    ask_year T 8 8
    wait_text "ERROR IN OPERATION, READ MANUAL"
    ! grep -qF "stridemonitor: error" "$work/screen.txt" || fail "the message came on the screen"
    tmux_ send-keys -t 0 x
    expect_restored 1
    tmux_ capture-pane -p -S - -t 0 >"$work/screen.txt"
    grep -qF "stridemonitor: error 5 at 102, IN 88.DAT, LINE 3" "$work/screen.txt" ||
      fail "the message was not written once the terminal was back"
    ;;
  bytes)
    # Every byte is a key: one that is not UTF-8 (Latin-1's é, 0xE9, alone), under a UTF-8
    # locale and under C, is the code page 437 character of that byte, at the menu and at a
    # question, and never the end of the input.
    high=$(printf '%x ' $(seq 128 255))
    for lang in C.UTF-8 C; do
      start 80 25 "$lang"
      to_menu
      # 0xE9 alone, then the rest (behind it, 0x80 0x81 would end a UTF-8 sequence).
      tmux_ send-keys -t 0 -H e9
      sleep 0.3
      # shellcheck disable=SC2086
      tmux_ send-keys -t 0 -H $high
      sleep 0.3
      [ ! -s "$work/status" ] || fail "the program ended on a byte at the menu ($lang)"
      tmux_ send-keys -t 0 G
      wait_text "Enter the last two digits of the year"
      tmux_ send-keys -t 0 -H e9
      # Each byte alone, as its character: 0xE9 is Θ, 0x80 to 0xFF the code page's upper half.
      if [ "$lang" = C.UTF-8 ]; then
        wait_text "(YR) Θ"
        # shellcheck disable=SC2086
        tmux_ send-keys -t 0 -H $high
        wait_text "(YR) ΘÇüéâäàåçêëèïîìÄÅÉæÆôöòûù"
        wait_text "ÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτ"
        wait_text "ΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"
        for _ in $(seq 129); do tmux_ send-keys -t 0 BSpace; done
      else
        # The ASCII form shows a character it lacks as a stand-in: one for each byte, counted
        # up to the Z typed behind them (0xFF, the code page's no-break space, shows blank).
        # shellcheck disable=SC2086
        tmux_ send-keys -t 0 -H $high 5a
        wait_text Z
        typed=$(grep -A2 -F '(YR) ' "$work/screen.txt" | tr -d '\n' | sed 's/^.*(YR) //; s/Z.*$//')
        [ "${#typed}" = 129 ] || fail "the 129 bytes came as ${#typed} characters under C"
        for _ in $(seq 130); do tmux_ send-keys -t 0 BSpace; done
      fi
      [ ! -s "$work/status" ] || fail "the program ended on a byte at a question ($lang)"
      tmux_ send-keys -t 0 8 8 Enter
      wait_text "MONTH TO BE GRAPHED"
      tmux_ send-keys -t 0 3
      wait_text "miles run this month"
      tmux_ send-keys -t 0 x
      wait_text "For coaching advice,"
      tmux_ send-keys -t 0 E
      expect_restored 0
      tmux_ kill-server
    done
    ;;
  *)
    fail "no such case"
    ;;
esac
echo ok
