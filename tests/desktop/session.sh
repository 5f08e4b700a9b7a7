#!/usr/bin/env bash
# Runs a command inside a small desktop session: a window manager, a tray and a
# notification server on the X display that xvfb-run made. Ends exactly what it started.
#   xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- tests/desktop/session.sh CMD...
set -u
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
sleep 0.5
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 & pids+=($!)
dunst >/dev/null 2>&1 & pids+=($!)
sleep 1
"$@"
rc=$?
kill "${pids[@]}" 2>/dev/null
wait "${pids[@]}" 2>/dev/null
rm -rf "$XDG_RUNTIME_DIR"
exit $rc
