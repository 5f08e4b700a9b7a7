#!/usr/bin/env bash
# Starts the real program headless with a temporary data folder and checks what a user
# would see in its log. Usage: run.sh BIN_DIR (run inside tests/desktop/session.sh).
set -u
bin_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'kill $app $recorder 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
check() { # check NAME COMMAND...
  if "${@:2}"; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAILED: $1"; fi
}
wait_for() { # wait_for SECONDS COMMAND...
  local end=$((SECONDS + $1))
  while ! "${@:2}"; do [ $SECONDS -ge $end ] && return 1; sleep 0.2; done
}

# The program keeps its data beside the executable when that folder is writable.
mkdir -p "$work/app" "$work/config"
mkdir -m 700 "$work/run"
cp "$bin_dir/zentick" "$bin_dir/zentick-services.so" "$work/app/"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
log="$work/app/ztremind.log"

# Three events armed to run at the first tick and done after that one run (so the log stays
# still for the checks below): one asks the window titled "Tea timer" to close, one plays a
# tone, one runs a program with a quoted argument (split as a shell would) and waits for it.
# The reader takes one pair of quotes off a value, hence the doubled ones.
sox -n -r 44100 -c 1 "$work/tone.wav" synth 1 sine 440
printf '[Config]\r\ncount=3\r\n[Event0]\r\nName=close the tea timer\r\nActive=1\r\nRun=1\r\nWinBeep=0\r\nAIndex=1\r\nParam1=Tea timer\r\n[Event1]\r\nName=tone\r\nActive=1\r\nRun=1\r\nWinBeep=0\r\nAIndex=3\r\nParam1=%s\r\nParam2=1\r\n[Event2]\r\nName=mark\r\nActive=1\r\nRun=1\r\nWinBeep=0\r\nAIndex=0\r\nParam1=/usr/bin/touch\r\nParam2=""%s""\r\nParam5=1\r\n' \
  "$work/tone.wav" "$work/ran marker" >"$work/app/events.ini"
# A to-do entry of today whose alarm time has passed: the first to-do tick alarms it.
printf '[Config]\r\ncount=1\r\n[ToDoItem0]\r\nDeleted=0\r\nDate=%s\r\nTime=00:00:00\r\nRemind=1\r\nText=Water the plants\r\n' \
  "$(date +%F)" >"$work/app/todolist.ini"
# A red sticker at 300,300, shown by the start actions.
printf '[Config]\r\ncount=1\r\n[Sticker0]\r\nStickerDeleted=0\r\nStickerActive=1\r\nStickerText=Buy milk\r\nStickerBkgColor=255\r\nStickerBoxWidth=120\r\nStickerBoxHeight=60\r\nStickerBoxTop=300\r\nStickerBoxLeft=300\r\nStickerAlpha=0\r\n' \
  >"$work/app/stickers.ini"
# What a save killed before its rename would leave behind.
echo half >"$work/app/events.ini.Xy12Zq"
parecord -d nullsink.monitor --file-format=wav "$work/played.wav" 2>/dev/null &
recorder=$!
xmessage -title "Tea timer" "steeping" &
victim=$!
wait_for 10 bash -c "xdotool search --name '^Tea timer$' >/dev/null"

"$work/app/zentick" >"$work/out.txt" 2>&1 &
app=$!
check "first instance writes 'Program started'" wait_for 15 grep -qs "  Program started" "$log"
check "log line has the date and time form" grep -qE '^[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}  Program started' "$log"
check "start-with-the-desktop entry points at the program" \
  grep -qx "Exec=$work/app/zentick" "$work/config/autostart/zentick.desktop"

check "the clock window is on the desktop" wait_for 10 bash -c "xdotool search --onlyvisible --pid $app >/dev/null"
# The clock opens at its default place, 4,4: once painted, its digits make many colours there.
face_drawn() {
  import -window root "$work/desktop.png" 2>/dev/null &&
    [ "$(convert "$work/desktop.png" -crop 150x14+6+6 -format '%k' info:)" -gt 10 ]
}
check "the clock face is drawn at its place" wait_for 10 face_drawn

sticker_drawn() {
  import -window root "$work/desktop.png" 2>/dev/null &&
    [ "$(convert "$work/desktop.png" -crop 1x1+310+350 -format '%[hex:p{0,0}]' info:)" = "FF0000" ]
}
check "the sticker is shown at its place" wait_for 10 sticker_drawn

check "the event closed the window titled 'Tea timer'" wait_for 10 bash -c "! kill -0 $victim 2>/dev/null"
check "the run is logged" grep -q "Event has occurred : Terminate application Tea timer" "$log"
kill $victim 2>/dev/null
check "the program of an event ran with its argument" wait_for 10 test -e "$work/ran marker"
check "the tone's run is logged" wait_for 10 grep -q "Event has occurred : Play sound $work/tone.wav 1" "$log"
sleep 1.5
kill $recorder 2>/dev/null
wait $recorder 2>/dev/null
loudest=$(sox "$work/played.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
check "the tone reached the sound server (peak $loudest)" awk -v p="${loudest:-0}" 'BEGIN { exit !(p > 0.1) }'

check "a killed save's leftover is gone at start" test ! -e "$work/app/events.ini.Xy12Zq"
check "the first save of events.ini kept the version before it" wait_for 10 grep -qs "close the tea timer" "$work/app/events.ini.bak"

check "the to-do alarm is logged" wait_for 10 grep -q "Todo has occurred : Water the plants $(LC_ALL=C date +'%d %b %Y')" "$log"
check "the to-do alarm is logged once" test "$(grep -c "Todo has occurred" "$log")" -eq 1

before=$(md5sum "$log")
timeout 10 "$work/app/zentick" >/dev/null 2>&1
second=$?
check "second instance exits at once with code 0" test $second -eq 0
check "second instance leaves the log alone" test "$(md5sum "$log")" = "$before"
check "first instance still runs" kill -0 $app

kill -TERM $app
check "program ends on SIGTERM" wait_for 10 bash -c "! kill -0 $app 2>/dev/null"
check "ending writes 'Program closed'" grep -q "  Program closed" "$log"
check "nothing is left running" bash -c "! pgrep -f '^$work/app/zentick$' >/dev/null"

[ $failed -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; echo "--- log"; cat "$log"; }
echo "desktop: $passed passed, $failed failed"
[ $failed -eq 0 ]
