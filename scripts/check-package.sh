#!/usr/bin/env bash
# Installs the Debian package that `make package` built with dpkg, runs the installed programs
# from /usr and removes the package again, whatever happened. `make test-package` runs it.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls -t "$1"/zentick_*.deb | head -n 1)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
trap '$SUDO dpkg -r zentick >/dev/null' EXIT
echo "Installing $deb"
$SUDO dpkg -i "$deb"
/usr/bin/zentick-tool --version
/usr/bin/zentick-tool --help >/dev/null # handed to zentick-tool-full
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- tests/desktop/session.sh tests/desktop/installed.sh
