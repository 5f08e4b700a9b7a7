#!/usr/bin/env bash
# Starts the installed /usr/bin/zentick as a user of the package would: its data goes to the XDG
# data folder, never beside the program, even for root, who could write there.
# Run inside tests/desktop/session.sh.
set -u
home=$(mktemp -d)
trap 'kill $app 2>/dev/null; rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_STATE_HOME=$home/state
log=$XDG_DATA_HOME/zentick/ztremind.log
/usr/bin/zentick >"$home/out.txt" 2>&1 &
app=$!
for _ in $(seq 75); do grep -qs "  Program started" "$log" && break; sleep 0.2; done
if ! grep -qs "  Program started" "$log"; then
  echo "FAILED: the installed program wrote no 'Program started' to $log"
  echo "--- program output"; cat "$home/out.txt"
  echo "--- files it made"; (cd "$home" && find . ! -type d ! -name out.txt)
  exit 1
fi
kill -TERM $app
wait $app
if ls /usr/bin/*.ini /usr/bin/ztremind.log 2>/dev/null; then
  echo "FAILED: the installed program wrote its data beside itself in /usr/bin"
  exit 1
fi
echo "ok: the installed program started with its data in \$XDG_DATA_HOME/zentick"
