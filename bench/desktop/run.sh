#!/bin/sh
# Measures the running clock under Xvfb beside a minimal Qt clock (the floor) and xclock:
# time from exec to the face mapped, whole-process CPU, context switches and voluntary ones
# (wake-ups) per second, threads. Runs interleaved rounds and prints medians and ratios to the
# floor. Another build's zentick can be measured beside this one with BEFORE=path/to/zentick.
#   bench/desktop/run.sh [BUILD_DIR]      (ROUNDS=5 IDLE=15 WARM=3 by default)
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
IDLE=${IDLE:-15}
WARM=${WARM:-3}
BIN=$(cd "$BUILD/bin" && pwd)

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clock in a folder of its own (its data folder), with the given theme.
install_clock() { # name binary theme
    mkdir -p "$work/$1"
    cp "$2" "$work/$1/zentick"
    cp -r "$BIN/themes" "$BIN/languages" "$work/$1/"
    printf '[CONFIGURATION]\nTheme=%s\n' "$3" > "$work/$1/config.ini"
}
install_clock digital "$BIN/zentick" default
install_clock analog "$BIN/zentick" classic
subjects="floor xclock digital analog"
if [ -n "${BEFORE:-}" ]; then
    install_clock before-digital "$BEFORE" default
    install_clock before-analog "$BEFORE" classic
    subjects="$subjects before-digital before-analog"
fi

run() { # subject
    case $1 in
    floor) set -- "$BIN/qt_floor" ;;
    xclock) set -- xclock -update 1 ;;
    *) set -- "$work/$1/zentick" ;;
    esac
    "$BIN/face_probe" "$WARM" "$IDLE" -- "$@"
}

results="$work/results"
: > "$results"
i=1
while [ "$i" -le "$ROUNDS" ]; do
    for s in $subjects; do
        echo "$s $(run "$s")" | tee -a "$results" >&2
    done
    i=$((i + 1))
done

python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, *pairs = line.split()
    rows.setdefault(name, []).append({k: float(v) for k, v in (p.split("=") for p in pairs)})
keys = ["start_ms", "cpu_pct", "cs_per_s", "wakeups_per_s", "threads"]
med = {n: {k: statistics.median(r[k] for r in rs) for k in keys} for n, rs in rows.items()}
floor = med["floor"]
print(f"{'':16}" + "".join(f"{k:>15}" for k in keys) + f"{'start/floor':>13}{'cpu/floor':>11}")
for n, m in med.items():
    print(f"{n:16}" + "".join(f"{m[k]:15.3f}" for k in keys)
          + f"{m['start_ms'] / floor['start_ms']:13.2f}{m['cpu_pct'] / floor['cpu_pct']:11.2f}")
PY
