#!/usr/bin/env bash
# Starts the real program headless with a temporary data folder and checks what a user
# would see in its log. Usage: run.sh BIN_DIR (run inside tests/desktop/session.sh).
set -u
# A new event made through the event editor with the keyboard; ZT_DESKTOP_EDITOR=no leaves it out
# (say, while the editor's layout is being changed).
event_editor_check=${ZT_DESKTOP_EDITOR:-yes}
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

before=$(wc -l < "$log")
timeout 10 "$work/app/zentick" >/dev/null 2>"$work/second.err"
second=$?
check "second instance exits at once with code 0" test $second -eq 0
check "second instance says on stderr that another copy runs" grep -q "another copy runs already" "$work/second.err"
check "second instance adds only that line to the log" \
  test "$(tail -n +$((before + 1)) "$log" | grep -vc "another copy runs already")" -eq 0
check "first instance still runs" kill -0 $app

# A later start hands --open to the running copy over the session bus and ends with 0.
about_window() { xdotool search --all --onlyvisible --pid "$1" --name '^About' 2>/dev/null | head -1 | grep .; }
about_shown() { about_window "$1" >/dev/null; }
# Closed: hidden or gone (xdotool's search itself can fail while a window goes away).
window_closed() { [ -n "$1" ] && ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
timeout 20 "$work/app/zentick" --open about >"$work/open.txt" 2>&1
opened=$?
check "'zentick --open about' beside the running copy exits with code 0" test $opened -eq 0
check "the About window opens in the running copy" wait_for 10 about_shown $app
about=$(about_window $app)
xdotool windowactivate --sync "$about" sleep 0.5 key Escape 2>/dev/null
check "the About window closes on Escape" wait_for 10 window_closed "$about"
timeout 20 "$work/app/zentick" --open clock >"$work/open.txt" 2>&1
check "an unknown window is refused with code 2" test $? -eq 2
check "the refusal lists the windows" grep -q "events, calendar, options, stopwatch, datediff, birthdays, about" "$work/open.txt"

# The events manager, opened the same way; Escape closes it.
timeout 20 "$work/app/zentick" --open events >"$work/open.txt" 2>&1
check "'zentick --open events' exits with code 0" test $? -eq 0
manager_window() { xdotool search --all --onlyvisible --pid $app --name '^Events Manager' 2>/dev/null | head -1 | grep .; }
manager_shown() { manager_window >/dev/null; }
check "the events manager opens in the running copy" wait_for 10 manager_shown
manager=$(manager_window)
if [ "$event_editor_check" = yes ]; then
  # Adds a daily message event through the editor with the keyboard alone, assuming this focus
  # order (Qt's default: the order the windows lay out their controls):
  #   manager: a click inside the events list lvcEvents (the window is 690x480, the list right
  #     of the left bar and below the tool bar), then Insert opens the editor;
  #   editor: focus starts in txtEventName; Tab -> chkActive -> chkDelAfter -> the page tabs
  #     (Schedule) -> rbStartProg, Down ticks rbStartSched, Shift+Tab back to the page tabs, Right
  #     shows Interval, Tab -> EventSchIndex, Down x3 from "Once" to "Daily", Tab -> cTime, whose
  #     sections take the typed digits hhmmss one after another; Return is Apply.
  # No day box ticked is every day; the message stays the new event's "{new}".
  own_windows() { xdotool search --onlyvisible --pid $app 2>/dev/null | sort; }
  before=$(own_windows)
  xdotool windowactivate --sync "$manager" sleep 0.5 mousemove --window "$manager" 420 200 click 1 key Insert
  new_window() { comm -13 <(echo "$before") <(own_windows) | head -1 | grep .; }
  editor_shown() { new_window >/dev/null; }
  check "Insert in the events list opens the event editor" wait_for 10 editor_shown
  editor=$(new_window)
  at=$(date -d '+20 sec' +%H%M%S)
  # A key sent at once after the window is activated can be lost while the focus settles.
  xdotool windowactivate --sync "$editor" sleep 0.5 key --delay 80 ctrl+a type --delay 40 "Desktop test reminder"
  xdotool key --delay 80 Tab Tab Tab Tab Down shift+Tab Right Tab Down Down Down Tab
  xdotool type --delay 80 "$at"
  xdotool key Return
  check "Apply writes the new event to events.ini" wait_for 10 grep -qs "Name=Desktop test reminder" "$work/app/events.ini"
  check "the new event shows a message daily, on schedule" bash -c \
    "'$bin_dir/zentick-tool' events list --dir '$work/app' | grep -q \$'Desktop test reminder\tshow message, daily, use schedule, '"
  check "the new daily event shows its message at ${at:0:2}:${at:2:2}:${at:4:2}" \
    wait_for 40 grep -q "Event has occurred : Show message {new}" "$log"
fi
xdotool windowactivate --sync "$manager" sleep 0.5 key Escape 2>/dev/null
check "the events manager closes on Escape" wait_for 10 window_closed "$manager"

kill -TERM $app
check "program ends on SIGTERM" wait_for 10 bash -c "! kill -0 $app 2>/dev/null"
check "ending writes 'Program closed'" grep -q "  Program closed" "$log"
check "nothing is left running" bash -c "! pgrep -f '^$work/app/zentick$' >/dev/null"

# Started with --open while no copy runs, the program starts and opens the window once its
# start-up is done.
"$work/app/zentick" --open about >"$work/out.txt" 2>&1 &
app=$!
check "a first start with --open about opens the About window" wait_for 15 about_shown $app
check "that start writes 'Program started' before it" test "$(grep -c "  Program started" "$log")" -eq 2
kill -TERM $app
check "it ends on SIGTERM with the window open" wait_for 10 bash -c "! kill -0 $app 2>/dev/null"

[ $failed -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; echo "--- log"; cat "$log"; }
echo "desktop: $passed passed, $failed failed"
[ $failed -eq 0 ]
