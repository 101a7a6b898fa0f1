#!/usr/bin/env bash
# Runs one command inside a fresh X session: Xvfb on a free display with
# the openbox window manager, both stopped afterwards. The desktop tests
# need a window manager (active window, activation requests) and must not
# touch the user's own display.
#   scripts/x11_session.sh ctest --test-dir build/release -L x11 --output-on-failure
# PELLORIN_X11_SCREEN sets the screen's size (default 1440x960), to see the
# program on a smaller desktop:
#   PELLORIN_X11_SCREEN=1280x800 scripts/x11_session.sh build/release/bin/pellorin
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: x11_session.sh COMMAND [ARGS...]" >&2; exit 2; }
scratch=$(mktemp -d)
server=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
screen=${PELLORIN_X11_SCREEN:-1440x960}
[[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "x11_session: PELLORIN_X11_SCREEN must be WIDTHxHEIGHT, not $screen" >&2; exit 2; }
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "x11_session: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
openbox >"$scratch/openbox.log" 2>&1 &
wm=$!
# openbox owns the screen once it has set _NET_SUPPORTING_WM_CHECK.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
export XDG_SESSION_TYPE=x11 XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
code=0
"$@" || code=$?
exit $code
