# Sourced by the window's start-up benchmarks, with $here set to the project's root: a scratch
# folder ($work), the first-frame probe built into it ($work/probe.so), and an Xvfb of its own
# ($xvfb) with DISPLAY set; on exit the program ($app, when set), the window manager and the
# server are stopped and the folder removed.
#
# The server is started with -noreset, so that it stays up between launches as a desktop's
# does, where the window manager and the panels stay connected. SERVER=fresh leaves that out:
# then each launch that is the server's only client makes the server start over when it
# ends, and the next launch meets a fresh frame buffer, atom table and keymap, which the
# server fills in as that launch's first frame arrives (about 4 ms for a bare window here).
# WM=openbox runs openbox, which places each window before it shows.
work=$(mktemp -d)
trap 'kill ${app:-} ${wm:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT

gcc -shared -fPIC -O2 -o "$work/probe.so" "$here/bench/first_frame_probe.c" -ldl
server_options=(-noreset)
[ "${SERVER:-}" = fresh ] && server_options=()
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp "${server_options[@]}" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
if [ "${WM:-}" = openbox ]; then
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
