#!/usr/bin/env bash
# One running copy per user and display, under Xvfb and icewm. With a session bus a second
# start hands over to the first (which comes to the front) and ends at once; without one both
# copies run, and no session bus is started on the program's behalf.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_e2e_start

marker=$KB_E2E_DIR/marker
cat >"$KB_E2E_DIR/note.sh" <<EOF2
#!/bin/sh
printf '%s\n' "\${DBUS_SESSION_BUS_ADDRESS-unset}" > '$marker'
EOF2
chmod +x "$KB_E2E_DIR/note.sh"
kb_store_set Settings 窓X 1500 Settings 窓Y 3000 \
    Page1 AppName1 "Note" Page1 AppPath1 "$KB_E2E_DIR/note.sh"

# The program's processes on this display, by the windows they own.
bar_pids() {
    local wid
    for wid in $(xdotool search --class '^kestrelbar$' 2>/dev/null); do
        xdotool getwindowpid "$wid" 2>/dev/null
        echo
    done | sed '/^$/d' | sort -u
}
# Its icons: mapped windows without a role, embedded in the tray rather than on the root.
tray_icons() {
    local wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar$' 2>/dev/null); do
        [ -z "$(kb_window_role "$wid")" ] || continue
        xwininfo -children -id "$wid" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)' ||
            echo "$wid"
    done
}
bars() { kb_find_windows Form1 | wc -l; }
# A session bus started from this test's programs (they all have its scratch HOME): what an
# autolaunch leaves behind.
display_buses() {
    local pid
    for pid in $(pgrep -x 'dbus-daemon|dbus-launch'); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "HOME=$HOME" && echo "$pid"
    done
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# --- No session bus: both copies run, and neither starts a bus.
kb_check "no session bus to begin with" [ -z "$(display_buses)" ]
kb_start_bar
first=$KB_BAR_PID
bar=$(kb_wait_window Form1 15)
kb_start_bar
second=$KB_BAR_PID
two_bars() { [ "$(bars)" = 2 ]; }
kb_check "without a session bus a second start runs a bar of its own" kb_wait_for 15 two_bars
kb_check "and both copies keep running" bash -c "kill -0 $first && kill -0 $second"
kb_click_in "$bar" 28 10
if kb_wait_file "$marker"; then
    kb_check "a program the bar starts sees no bus address made up for the bar" \
        [ "$(cat "$marker")" = unset ]
else
    kb_check "a click starts the stored program" false
fi
kill "$first" "$second"
kb_check "both end on SIGTERM" kb_wait_for 5 bash -c "! kill -0 $first 2>/dev/null && ! kill -0 $second 2>/dev/null"
kb_check "and no session bus was started for them" [ -z "$(display_buses)" ]
kb_check "nor recorded for the display" [ ! -e "$HOME/.dbus" ]

# --- A session bus: the second start hands over.
kb_session_bus copies
kb_start_bar_or_stop "the first copy's bar maps"
first=$KB_BAR_PID
has_icon() { [ -n "$(tray_icons)" ]; }
kb_check "the first copy shows its icon" kb_wait_for 10 has_icon
xterm -geometry 80x10+0+150 -e sleep 60 &
KB_E2E_PIDS+=($!)
not_top() { ! kb_is_top "$bar"; }
kb_check "a window covers the bar" kb_wait_for 10 not_top

kb_run_again
kb_check "the second start ends with status 0" [ "$KB_RUN_STATUS" = 0 ]
kb_check "within a second ($KB_RUN_MS ms)" [ "$KB_RUN_MS" -lt 1000 ]
kb_check "the first bar comes above the covering window" kb_wait_for 5 kb_is_top "$bar"
kb_check "one bar" [ "$(bars)" = 1 ]
kb_check "one icon" [ "$(tray_icons | wc -l)" = 1 ]
kb_check "one running copy" [ "$(bar_pids)" = "$first" ]

# A first copy that does not answer (stopped here): the second start waits a moment, says so
# and fails rather than run a second bar.
kill -STOP "$first"
kb_run_again "$KB_E2E_DIR/second.log"
kill -CONT "$first"
kb_check "a start beside a copy that does not answer fails" [ "$KB_RUN_STATUS" = 1 ]
kb_check "within a second too ($KB_RUN_MS ms)" [ "$KB_RUN_MS" -lt 1000 ]
kb_check "and says why" grep -q '^kestrelbar: already running here, but that copy does not answer$' \
    "$KB_E2E_DIR/second.log"
kb_check "still one bar" [ "$(bars)" = 1 ]

kb_stop_bar
kb_start_bar
bar_maps() { kb_wait_window Form1 15 >/dev/null; }
kb_check "once the first copy has ended, a start runs a bar again" bar_maps

kb_finish
