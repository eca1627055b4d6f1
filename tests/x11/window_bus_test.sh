#!/usr/bin/env bash
# The session bus: the window on X has no use for one. With neither an address nor a user bus
# the program never runs dbus-launch to autolaunch one, and with either it does not connect.
# Usage: window_bus_test.sh PROGRAM PROBE SHOT_FOLDER
. "$(dirname "$0")/window_lib.sh"

bus=
stop_bus() {
  [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
  bus=
}
trap 'stop_bus; cleanup' EXIT

# A dbus-launch first on the PATH that notes each run and finds no bus, as a missing one does.
mkdir -p "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/bin/dbus-launch" <<EOF
#!/bin/sh
echo "\$*" >>"$work/autolaunched"
exit 1
EOF
chmod +x "$work/bin/dbus-launch"

# The connections on the bus at ADDRESS, dbus-send's own included.
connections() {
  DBUS_SESSION_BUS_ADDRESS=$1 timeout 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -c '":1\.'
}

# Runs the program to its menu with the environment ARGS... (for env), types a key there, and
# ends it.
run_to_menu() {
  local name=$1
  shift
  start_program env -u DBUS_SESSION_BUS_ADDRESS "$@" PATH="$work/bin:$PATH"
  wait_screen "title-$name" "TYPE ANY KEY TO CONTINUE"
  xdotool key x
  wait_screen "menu-$name" "STRIDEMONITOR Version 4.1"
}

end_program() {
  xdotool key e
  wait_exit 10
}

start_display

# Neither an address nor a user bus.
run_to_menu none XDG_RUNTIME_DIR="$work/runtime"
end_program
[ ! -e "$work/autolaunched" ] || fail "the program ran dbus-launch $(cat "$work/autolaunched")"
run_to_menu no-runtime-dir -u XDG_RUNTIME_DIR
end_program
[ ! -e "$work/autolaunched" ] || fail "without XDG_RUNTIME_DIR the program ran dbus-launch $(cat "$work/autolaunched")"

# A bus of our own, found as the user bus and then by its address.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" >"$work/bus.log" 2>&1 &
bus=$!
address="unix:path=$work/runtime/bus"
wait_until 10 connections "$address" || fail "the test's bus did not start: $(cat "$work/bus.log")"
[ "$(connections "$address")" = 1 ] || fail "the test's bus holds other connections"

run_to_menu user-bus XDG_RUNTIME_DIR="$work/runtime"
[ "$(connections "$address")" = 1 ] || fail "the program connected to the user bus"
end_program

run_to_menu address -u XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS="$address"
[ "$(connections "$address")" = 1 ] || fail "the program connected to the bus at its address"
end_program
[ ! -e "$work/autolaunched" ] || fail "the program ran dbus-launch $(cat "$work/autolaunched")"
echo "ok"
