# Sourced by the window's start-up benchmarks, with $here set to the project's root: a scratch
# folder ($work), the first-frame probe built into it ($work/probe.so), and an Xvfb of its own
# ($xvfb) with DISPLAY set; on exit the program ($app, when set) and the server are stopped and
# the folder removed.
work=$(mktemp -d)
trap 'kill ${app:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT

gcc -shared -fPIC -O2 -o "$work/probe.so" "$here/bench/first_frame_probe.c" -ldl
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
