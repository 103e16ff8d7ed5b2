#!/usr/bin/env bash
# Start-up through the splash, the hotkey, the notification-area icon, Exit and SIGTERM, on the
# real program under Xvfb with a real window manager and tray host (icewm is its own; under
# xfwm4 an xfce4-panel). With no tray host the icon's steps are skipped, saying so.
source "$(dirname "$0")/lib.sh"
kb_e2e_start
tray=yes
if ! kb_tray_host; then
    tray=
    echo "SKIP: the notification-area icon's steps: no tray host under $KB_E2E_WM"
fi

# The program's window with no role and the class Kestrelbar: the icon docked in the tray.
tray_icon() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$KB_BAR_PID" 2>/dev/null); do
        [ -z "$(kb_window_role "$wid")" ] && { echo "$wid"; return 0; }
    done
    return 1
}
has_above() { kb_wm_state "$1" | grep -qx _NET_WM_STATE_ABOVE; }
not_above() { ! has_above "$1"; }
is_gone() { ! kill -0 "$1" 2>/dev/null; }

# An xterm over the bar, its input going to a file so that the keys it got can be checked.
typed=$KB_E2E_DIR/typed
xterm -geometry 80x10+0+0 -e sh -c "stty -icanon -echo; cat > '$typed'" \
    >"$KB_E2E_DIR/xterm.log" 2>&1 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
front_xterm() {
    xdotool windowactivate --sync "$xterm" windowraise "$xterm" >/dev/null 2>&1
    kb_wait_for 5 kb_is_top "$xterm"
}

# The splash is up for 200 ms from the program's start, less on a busy machine: a look for it
# now and then can miss it. The window manager taking a window into its frame, recorded from
# the root window as it happens, says that it was shown, and in which order.
root_events=$KB_E2E_DIR/root-events
xev -root -event substructure -event property >"$root_events" 2>&1 &
KB_E2E_PIDS+=($!)
xev_listens() {
    xprop -root -f _KB_E2E_MARK 8s -set _KB_E2E_MARK 1
    grep -q PropertyNotify "$root_events"
}
kb_wait_for 10 xev_listens || kb_log "xev does not record the root window's events"
# framed_at WID: the line of the events at which WID was first taken into a frame.
framed_at() {
    grep -n "window $(printf '0x%x' "$1"), parent" "$root_events" | head -n 1 | cut -d: -f1
}
# The start-up window by its role, shown or hidden: it stays for the whole run.
splash_window() {
    local wid
    for wid in $(xdotool search --class '^kestrelbar$' 2>/dev/null); do
        [ "$(kb_window_role "$wid")" = Form2 ] && echo "$wid"
    done
}

kb_store_set Settings 窓X 1500.4 Settings 窓Y 3000 Settings DefPage 2.5
kb_start_bar
splash=$(kb_wait_first 10 "window with role Form2" splash_window)
# Read at once: its frame goes with the splash.
splash_frame=
read_frame() {
    [ -n "$splash" ] || return 1
    splash_frame=$(xprop -id "$splash" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$splash_frame" ]
}
kb_wait_for 1 read_frame
splash_framed() { [ -n "$splash" ] && [ -n "$(framed_at "$splash")" ]; }
kb_check "the splash comes first, with role Form2" kb_wait_for 5 splash_framed
kb_check "the splash is 286 x 103" [ "$(kb_window_size "$splash")" = "286 103" ]
# A border all round and no title bar: the Motif hints ask for decorations = border alone, and
# icewm's frame then has equal extents on all four sides.
border_hint() {
    local flags decorations
    [ -n "$splash" ] || return 1 # xprop -id "" waits for a window to be picked with the mouse
    read -r flags _ decorations _ < <(xprop -id "$splash" _MOTIF_WM_HINTS 2>/dev/null |
        sed -n 's/.* = //p' | tr -d ',')
    [ $((flags & 2)) -ne 0 ] && [ $((decorations)) -eq 2 ]
}
border_no_title() {
    local l r t b
    IFS=', ' read -r l r t b <<<"$splash_frame"
    [ "${l:-0}" -gt 0 ] && [ "$t" = "$l" ] && [ "$b" = "$l" ] && [ "$r" = "$l" ]
}
kb_check "the splash asks for a border and no title bar" border_hint
if [ "${KB_E2E_WM:-icewm}" = xfwm4 ]; then
    # xfwm4 reads the Motif decorations as all or nothing: any decoration gets its whole frame.
    echo "SKIP: the splash's frame under xfwm4, which draws a title bar for a border alone"
elif [ -n "$splash_frame" ]; then
    kb_check "and is framed so ($splash_frame)" border_no_title
else
    kb_log "the splash was gone before its frame could be read"
fi
bar=$(kb_wait_window Form1)
kb_check "then the bar, with role Form1" [ -n "$bar" ]
kb_check "framed after the splash" [ "$(framed_at "$bar")" -gt "$(framed_at "$splash")" ]
kb_check "the splash is gone once the bar is shown" \
    kb_wait_for 5 bash -c "! xwininfo -id $splash | grep -q IsViewable"
kb_check "the bar is at its stored place" [ "$(kb_window_pos "$bar")" = "100 200" ]

xterm=$(kb_wait_for 10 xdotool search --onlyvisible --pid "$xterm_pid" &&
    xdotool search --onlyvisible --pid "$xterm_pid" | head -n 1)
front_xterm
kb_check "the xterm covers the bar" kb_is_top "$xterm"

xdotool keydown ctrl+m
kb_check "Ctrl+M raises the bar above the xterm" kb_wait_for 3 kb_is_top "$bar"
xdotool keyup ctrl+m
kb_check "the key still reached the xterm" kb_wait_for 3 test -s "$typed"
kb_check "FormTopMost missing: the bar is not kept on top" not_above "$bar"

kb_store_set Settings FormTopMost 1
front_xterm
xdotool keydown ctrl+m
kb_check "Ctrl+M raises the bar again" kb_wait_for 3 kb_is_top "$bar"
xdotool keyup ctrl+m
kb_check "FormTopMost 1: the bar carries _NET_WM_STATE_ABOVE" kb_wait_for 3 has_above "$bar"
kb_store_set Settings FormTopMost 0
xdotool keydown ctrl+m
kb_check "FormTopMost 0: the bar no longer carries it" kb_wait_for 3 not_above "$bar"
xdotool keyup ctrl+m

front_xterm
xdotool keydown m
sleep 0.4 # held for several polls of the key state; nothing may happen meanwhile
xdotool keyup m
kb_check "M alone does not raise the bar" kb_is_top "$xterm"

icon=
if [ -n "$tray" ]; then
    icon=$(kb_wait_for 5 tray_icon && tray_icon)
    kb_check "the icon is docked in the tray" [ -n "$icon" ]
fi
if [ -n "$icon" ]; then
    read -r ix iy <<<"$(kb_window_pos "$icon")"
    read -r iw ih <<<"$(kb_window_size "$icon")"
    front_xterm
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
    # Longer than the double-click time, so that the next clicks make a double-click of
    # their own; and the single click has had its chance to do something.
    sleep 0.6
    kb_check "a single click on the icon does nothing" kb_is_top "$xterm"
    xdotool click --repeat 2 --delay 80 1
    kb_check "a double-click on the icon raises the bar" kb_wait_for 3 kb_is_top "$bar"
fi

# Exit through the menu button: the menu opens below it, X is Exit's access key, Enter answers
# the question with its default, Yes.
read -r bx by <<<"$(kb_window_pos "$bar")"
xdotool mousemove $((bx + 10)) $((by + 10)) click 1
menu=$(kb_wait_menu 5)
kb_check "the menu button opens the menu" [ -n "$menu" ]
xdotool key x
question=$(kb_wait_titled Kestrel 5)
kb_check "Exit asks first" [ -n "$question" ]
if [ -n "$question" ]; then
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    kb_wait_for 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $question ]"
fi
xdotool key Return
kb_check "Exit ends the program" kb_wait_for 5 is_gone "$KB_BAR_PID"
kb_check "Exit writes 窓X in twips" [ "$(kb_store_get Settings 窓X)" = "1500" ]
kb_check "Exit writes 窓Y in twips" [ "$(kb_store_get Settings 窓Y)" = "3000" ]
kb_check "Exit writes DefPage" [ "$(kb_store_get Settings DefPage)" = "2" ]
[ -n "$icon" ] && kb_check "no icon is left behind" bash -c "! xwininfo -id $icon >/dev/null 2>&1"

# SIGTERM: the icon goes, the process ends and the store is left as it was.
kb_start_bar
bar=$(kb_wait_window Form1)
icon=
[ -n "$tray" ] && kb_wait_for 5 tray_icon && icon=$(tray_icon)
before=$(md5sum <"$(kb_store_file)")
kill -TERM "$KB_BAR_PID"
kb_check "SIGTERM ends the program" kb_wait_for 5 is_gone "$KB_BAR_PID"
kb_check "SIGTERM leaves the store untouched" [ "$(md5sum <"$(kb_store_file)")" = "$before" ]
[ -n "$tray" ] && kb_check "SIGTERM removes the icon" bash -c "! xwininfo -id $icon >/dev/null 2>&1"

kb_finish
