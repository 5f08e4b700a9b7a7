#!/usr/bin/env bash
# Measures the running clock under Xvfb beside two yardsticks: the Qt floor (bench/qt_floor.cpp,
# a frameless Qt window repainting one line of text each second) and `xclock -update 1`.
#
#   bench/measure-desktop.sh [BIN_DIR]          BIN_DIR holds zentick, qt_floor, themes/, languages/
#
# Per program: start to face (exec until its window is mapped larger than 1x1), idle CPU of the
# whole process (the sum of its threads' run time in /proc/PID/task/*/schedstat, nanoseconds),
# context switches of all its threads per second, threads, and private memory (USS, from
# /proc/PID/smaps_rollup). Each round starts the programs one after the other (the order turns
# from round to round), lets them settle, samples them side by side, and ends them; the table
# holds the medians over the rounds and the ratios to the Qt floor.
#
# ROUNDS (3), SETTLE (3 s) and SAMPLE (20 s) set the length; QUICK=1 makes it one short round.
set -euo pipefail

ROUNDS=${ROUNDS:-3}
SETTLE=${SETTLE:-3}
SAMPLE=${SAMPLE:-20}
if [ "${QUICK:-0}" = 1 ]; then
  ROUNDS=1
  SAMPLE=8
fi

bin_dir=$(cd "${1:-build/bin}" && pwd)
for f in zentick qt_floor; do
  [ -x "$bin_dir/$f" ] || { echo "measure-desktop: $bin_dir/$f is missing; build it first" >&2; exit 1; }
done

# Everything runs on one private X server: re-run this script under xvfb-run.
if [ -z "${ZT_MEASURE_UNDER_XVFB:-}" ]; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "measure-desktop: xvfb-run or xdotool is missing (scripts/install-deps.sh); skipped"
    exit 0
  fi
  exec env ZT_MEASURE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$0" "$bin_dir"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_us() { echo "${EPOCHREALTIME/./}"; }

# The cases: name, kind, where its window goes. zentick cases name their theme; "tip" rests the
# mouse on the clock so that its information tooltip stays open.
cases=(zentick-digital zentick-analog zentick-tooltip qt-floor)
declare -A kind=([zentick-digital]=zentick [zentick-analog]=zentick [zentick-tooltip]=zentick
  [qt-floor]=floor [xclock]=xclock)
declare -A theme=([zentick-digital]=default [zentick-analog]=classic [zentick-tooltip]=default)
declare -A place=([zentick-digital]="4 4" [zentick-analog]="300 4" [zentick-tooltip]="4 640"
  [qt-floor]="700 4" [xclock]="900 4")
if command -v xclock >/dev/null; then
  cases+=(xclock)
else
  echo "measure-desktop: xclock is missing (x11-apps); measured without it"
fi

# A fresh data folder per start: a copy of the program with its themes and languages (it keeps
# its data beside itself when that folder is writable), and a home of its own.
template="$work/template"
mkdir -p "$template"
cp "$bin_dir/zentick" "$template/"
# Its service module (sounds, mail, keyring), loaded from beside it on first use.
[ -f "$bin_dir/zentick-services.so" ] && cp "$bin_dir/zentick-services.so" "$template/"
for d in themes languages; do [ -d "$bin_dir/$d" ] && cp -r "$bin_dir/$d" "$template/"; done

prepare() { # prepare CASE -> the folder for this start
  local dir="$work/run/$1"
  rm -rf "$dir"
  mkdir -p "$dir/home/.config" "$dir/home/.local/share" "$dir/home/.cache"
  mkdir -m 700 "$dir/runtime"
  if [ "${kind[$1]}" = zentick ]; then
    cp -r "$template" "$dir/app"
    read -r x y <<<"${place[$1]}"
    printf '[CONFIGURATION]\r\nTheme=%s\r\nLocationX=%s\r\nLocationY=%s\r\nRunAtStart=0\r\n' \
      "${theme[$1]}" "$x" "$y" >"$dir/app/config.ini"
  fi
  echo "$dir"
}

launch() { # launch CASE DIR; sets launched to its pid (not in a subshell, so that wait works)
  local dir=$2 x y
  read -r x y <<<"${place[$1]}"
  local env=(env -u WAYLAND_DISPLAY -u SESSION_MANAGER -u DBUS_SESSION_BUS_ADDRESS
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
    XDG_CACHE_HOME="$dir/home/.cache" XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb)
  case ${kind[$1]} in
  zentick) "${env[@]}" "$dir/app/zentick" >"$dir/out.txt" 2>&1 & ;;
  floor) "${env[@]}" "$bin_dir/qt_floor" "$x" "$y" >"$dir/out.txt" 2>&1 & ;;
  xclock) "${env[@]}" xclock -update 1 -geometry "+$x+$y" >"$dir/out.txt" 2>&1 & ;;
  esac
  launched=$!
}

windows() { # windows CASE PID: its visible windows
  case ${kind[$1]} in
  xclock) xdotool search --onlyvisible --class '^XClock$' 2>/dev/null || true ;;
  *) xdotool search --onlyvisible --pid "$2" 2>/dev/null || true ;;
  esac
}

# Milliseconds from t0 until a window of the program is mapped larger than 1x1 (the clock's
# face, not a placeholder); "-" when none comes within 20 seconds.
face_ms() { # face_ms CASE PID T0
  local end=$((SECONDS + 20)) id WIDTH HEIGHT
  while [ $SECONDS -lt $end ]; do
    for id in $(windows "$1" "$2"); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
      if [ "${WIDTH:-0}" -gt 1 ] && [ "${HEIGHT:-0}" -gt 1 ]; then
        echo $((($(now_us) - $3) / 1000))
        return
      fi
    done
    sleep 0.005
  done
  echo -
}

cpu_ns() { # the run time of all the process's threads
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}
switches() { # voluntary and involuntary context switches of all its threads
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
threads() { awk '/^Threads:/ { print $2 }' /proc/"$1"/status; }
uss_kb() { awk '/^Private_(Clean|Dirty|Hugetlb):/ { s += $2 } END { print s + 0 }' /proc/"$1"/smaps_rollup; }

# The tooltip opens after the mouse has rested on the clock for a moment.
open_tooltip() { # open_tooltip CASE PID -> 1 when open
  local id
  id=$(windows "$1" "$2" | head -n 1)
  [ -n "$id" ] || { echo 0; return; }
  xdotool mousemove --window "$id" 10 8
  local end=$((SECONDS + 6))
  while [ $SECONDS -lt $end ]; do
    [ "$(windows "$1" "$2" | wc -l)" -ge 2 ] && { echo 1; return; }
    sleep 0.1
  done
  echo 0
}

results="$work/results"
: >"$results"
echo "measure-desktop: $ROUNDS round(s), ${SETTLE} s settle, ${SAMPLE} s sample, ${#cases[@]} programs"
for ((round = 0; round < ROUNDS; round++)); do
  # Start order turns each round so that no program always starts on a quieter machine.
  order=("${cases[@]:round % ${#cases[@]}}" "${cases[@]:0:round % ${#cases[@]}}")
  declare -A pid=() start=() dir=()
  xdotool mousemove 1270 1014
  for c in "${order[@]}"; do
    dir[$c]=$(prepare "$c")
    t0=$(now_us)
    launch "$c" "${dir[$c]}"
    pid[$c]=$launched
    pids+=("${pid[$c]}")
    start[$c]=$(face_ms "$c" "${pid[$c]}" "$t0")
  done
  tip=0
  [ -n "${pid[zentick-tooltip]:-}" ] && tip=$(open_tooltip zentick-tooltip "${pid[zentick-tooltip]}")
  sleep "$SETTLE"
  declare -A cpu0=() sw0=()
  t0=$(now_us)
  for c in "${cases[@]}"; do
    cpu0[$c]=$(cpu_ns "${pid[$c]}")
    sw0[$c]=$(switches "${pid[$c]}")
  done
  sleep "$SAMPLE"
  for c in "${cases[@]}"; do
    cpu1=$(cpu_ns "${pid[$c]}")
    sw1=$(switches "${pid[$c]}")
    elapsed=$(($(now_us) - t0))
    if ! kill -0 "${pid[$c]}" 2>/dev/null; then
      echo "measure-desktop: $c ended early (see its output below)"
      cat "${dir[$c]}/out.txt" || true
      continue
    fi
    if [ "$c" = zentick-tooltip ] && { [ "$tip" != 1 ] || [ "$(windows "$c" "${pid[$c]}" | wc -l)" -lt 2 ]; }; then
      echo "measure-desktop: the tooltip did not stay open in round $((round + 1)); its case is left out"
      continue
    fi
    awk -v c="$c" -v s="${start[$c]}" -v dc=$((cpu1 - cpu0[$c])) -v ds=$((sw1 - sw0[$c])) -v us="$elapsed" \
      -v t="$(threads "${pid[$c]}")" -v m="$(uss_kb "${pid[$c]}")" \
      'BEGIN { printf "%s %s %.4f %.2f %d %d\n", c, s, dc / (us * 1000) * 100, ds / (us / 1e6), t, m }' \
      >>"$results"
  done
  for c in "${cases[@]}"; do kill "${pid[$c]}" 2>/dev/null || true; done
  for c in "${cases[@]}"; do wait "${pid[$c]}" 2>/dev/null || true; done
  pids=()
  unset pid start dir cpu0 sw0
  echo "measure-desktop: round $((round + 1)) of $ROUNDS done"
done

# Medians per program; ratios to the Qt floor.
awk -v order="${cases[*]}" '
  function median(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    if (n == 0) return "-"
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function ratio(v, f) { return (v == "-" || f == "-" || f + 0 == 0) ? "-" : sprintf("%.2f", v / f) }
  {
    if ($2 != "-") start[$1] = start[$1] " " $2
    cpu[$1] = cpu[$1] " " $3; sw[$1] = sw[$1] " " $4; thr[$1] = thr[$1] " " $5; uss[$1] = uss[$1] " " $6
    runs[$1]++
  }
  END {
    n = split(order, names, " ")
    for (i = 1; i <= n; i++) {
      c = names[i]
      ms[c] = median(start[c]); pc[c] = median(cpu[c]); cs[c] = median(sw[c])
      th[c] = median(thr[c]); mem[c] = median(uss[c])
    }
    f = "qt-floor"
    printf "%-16s %5s %9s %8s %9s %8s %8s %7s %8s %7s\n", "program", "runs", "start ms", "x floor",
      "CPU %", "x floor", "ctxsw/s", "threads", "USS MB", "x floor"
    for (i = 1; i <= n; i++) {
      c = names[i]
      if (!runs[c]) { printf "%-16s %5d   (no sample)\n", c, 0; continue }
      printf "%-16s %5d %9s %8s %9.3f %8s %8.1f %7s %8.1f %7s\n", c, runs[c], ms[c], ratio(ms[c], ms[f]),
        pc[c], ratio(pc[c], pc[f]), cs[c], th[c], mem[c] / 1024, ratio(mem[c], mem[f])
    }
  }' "$results"
