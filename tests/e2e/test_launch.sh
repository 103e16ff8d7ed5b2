#!/usr/bin/env bash
# Desktop entries started from the bar as the desktop's own menu starts them: the translated
# name for %c, the startup id in the program's environment and in the startup-notification
# message on the X server, its window in front, a remove message when the start fails, and
# a malformed entry refused with its reason.
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1280x800

apps=$KB_E2E_DIR/apps
work=$KB_E2E_DIR/work
mkdir -p "$apps" "$work"
recorder=$KB_BUILD/tests/kb_recorder
recorded=$KB_E2E_DIR/recorded
messages=$KB_E2E_DIR/startup-messages

"$KB_BUILD/tests/kb_snwatch" "$messages" 2>>"$KB_E2E_DIR/snwatch.log" &
KB_E2E_PIDS+=($!)
if ! kb_wait_for 5 test -e "$messages"; then
    kb_check "the message watcher listens" false
    kb_finish
fi

# The name holds a space and quotes: one argument for %c, quoted in the message.
cat >"$apps/recorder.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recorder
Name[ja]=記録 "係"
Exec=$recorder --window $recorded %c %U
Path=$work
StartupNotify=true
EOF
# Passes every check, but the system cannot run the file it names.
printf 'not a program\n' >"$apps/broken"
chmod +x "$apps/broken"
cat >"$apps/broken.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Broken
Exec=$apps/broken
StartupNotify=true
EOF
cat >"$apps/odd.desktop" <<EOF
[Desktop Action other]
Exec=$recorder $KB_E2E_DIR/odd-ran
[Desktop Entry]
Type=Application
Exec=$recorder $KB_E2E_DIR/odd-ran
EOF

kb_store_set Settings 窓X 1500 Settings 窓Y 3000 Settings DefPage 1 \
    Page1 AppPath1 "$apps/recorder.desktop" Page1 AppPath2 "$apps/broken.desktop" \
    Page1 AppPath3 "$apps/odd.desktop"

# A Japanese user's messages; the rest of the locale as in every other run.
LANGUAGE='' LC_ALL='' LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8 kb_start_bar_or_stop
# Button i (0-based) of the bar at 100, 200.
button_x() { echo $((100 + 24 + 8 * $1 + 4)); }
click_button() { xdotool mousemove "$(button_x "$1")" 210 sleep 0.1 click 1; }

# Another program's window is active when the user clicks.
xterm -geometry 40x10+600+300 -e sleep 60 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
kb_wait_for 10 bash -c "xdotool search --pid $xterm_pid | grep -q ."
xdotool windowactivate "$(xdotool search --pid "$xterm_pid" | head -n 1)" 2>/dev/null
sleep 0.3

click_button 0
if ! kb_wait_file "$recorded"; then
    kb_check "a click starts the entry's program" false
    kb_finish
fi
kb_check "%c is the translated name, one argument; %U gives none" \
    [ "$(grep '^arg:' "$recorded")" = 'arg:記録 "係"' ]
kb_check "in the entry's working folder" grep -qx "cwd:$work" "$recorded"
id=$(sed -n 's/^env:DESKTOP_STARTUP_ID=//p' "$recorded")
id_pattern="^kestrelbar-$KB_BAR_PID-.+-kb_recorder-1_TIME[1-9][0-9]*\$"
kb_check "DESKTOP_STARTUP_ID carries the click's server time" grep -Eq "$id_pattern" <<<"$id"
kb_check "no activation token on plain X11" bash -c "! grep -q '^env:XDG_ACTIVATION_TOKEN=' '$recorded'"
new_line=$(grep -F "new: ID=\"$id\"" "$messages" | head -n 1)
kb_check "the new: message with that id reached the X server" [ -n "$new_line" ]
kb_check "it names the program in the user's language" grep -qF 'NAME="記録 \"係\""' <<<"$new_line"
kb_check "its TIMESTAMP is the id's time" grep -qF "TIMESTAMP=\"${id##*_TIME}\"" <<<"$new_line"

recorder_window() { xdotool search --onlyvisible --class '^kb_recorder$' 2>/dev/null | head -n 1; }
if kb_wait_for 10 bash -c "xdotool search --onlyvisible --class '^kb_recorder$' | grep -q ."; then
    rwid=$(recorder_window)
    active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$rwid" ]; }
    kb_check "the program's window takes the focus" kb_wait_for 5 active
    kb_check "and stands in front" kb_wait_for 5 kb_is_top "$rwid"
else
    kb_check "the program's window maps" false
fi

click_button 1
removed() { grep -q "^remove: ID=\"kestrelbar-$KB_BAR_PID-.*-broken-2_TIME" "$messages"; }
kb_check "a failed start is announced, then withdrawn" kb_wait_for 5 removed
kb_check "and its reason goes to standard error" \
    kb_wait_for 5 grep -q "broken.desktop: .*could not be started" "$KB_E2E_DIR/kestrelbar.log"

click_button 2
kb_check "an entry whose first group is another is refused with its reason" \
    kb_wait_for 5 grep -qF "odd.desktop: its first group is [Desktop Action other]" \
    "$KB_E2E_DIR/kestrelbar.log"
sleep 0.3
kb_check "and its program never runs" [ ! -e "$KB_E2E_DIR/odd-ran" ]
kb_check "the bar is still running" kill -0 "$KB_BAR_PID"

kb_finish
