#!/usr/bin/env bash
# Runs a command inside a small desktop session: a window manager, a tray, a notification
# server and a sound server on the X display that xvfb-run made. Ends exactly what it started.
#   xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- tests/desktop/session.sh CMD...
set -u
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
sleep 0.5
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 & pids+=($!)
dunst >/dev/null 2>&1 & pids+=($!)
# A sound server with a null sink: sounds are played for real and can be recorded from its monitor.
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse.sock"
pulseaudio -n --daemonize=no --exit-idle-time=-1 -L "module-null-sink sink_name=nullsink" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse.sock" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
"$@"
rc=$?
kill "${pids[@]}" 2>/dev/null
wait "${pids[@]}" 2>/dev/null
rm -rf "$XDG_RUNTIME_DIR"
exit $rc
