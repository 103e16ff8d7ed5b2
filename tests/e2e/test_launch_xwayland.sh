#!/usr/bin/env bash
# The bar as an X11 client of Xwayland on a GNOME Wayland session (mutter, headless), whose
# focus-stealing prevention weighs the time in a startup id: a program started from the bar
# while another window is active comes up in front and takes the focus, and it is handed the
# startup id as its activation token as well.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_need mutter dbus-run-session xdotool xprop xterm
kb_e2e_scratch

dbus-run-session -- mutter --wayland --headless --virtual-monitor 1280x800 \
    --wayland-display=kb-wayland >"$KB_E2E_DIR/mutter.log" 2>&1 &
KB_E2E_PIDS+=($!)
session_pid=$!

# mutter starts Xwayland on a display of its choosing: read it from Xwayland's command line.
xwayland_pid=
find_xwayland() {
    local mutter
    mutter=$(pgrep -P "$session_pid" -x mutter) || return 1
    xwayland_pid=$(pgrep -P "$mutter" -x Xwayland) || return 1
    [ -e "$XDG_RUNTIME_DIR/kb-wayland" ] || return 1
    KB_E2E_PIDS+=("$mutter" "$xwayland_pid")
}
if ! kb_wait_for 20 find_xwayland || ! find_xwayland; then
    echo "FAIL: mutter did not start Xwayland (see below)" >&2
    cat "$KB_E2E_DIR/mutter.log" >&2
    exit 1
fi
mapfile -d '' -t xwayland_args <"/proc/$xwayland_pid/cmdline"
for ((i = 0; i < ${#xwayland_args[@]}; i++)); do
    case ${xwayland_args[i]} in
    :*) DISPLAY=${xwayland_args[i]} ;;
    -auth) XAUTHORITY=${xwayland_args[i + 1]} ;;
    esac
done
export DISPLAY XAUTHORITY WAYLAND_DISPLAY=kb-wayland QT_QPA_PLATFORM=xcb
KB_E2E_X=$DISPLAY
kb_wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || { kb_check "Xwayland answers" false; kb_finish; }

recorder=$KB_BUILD/tests/kb_recorder
recorded=$KB_E2E_DIR/recorded
cat >"$KB_E2E_DIR/recorder.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$recorder --window $recorded
StartupNotify=true
EOF
kb_store_set Settings 窓X 1500 Settings 窓Y 3000 Settings DefPage 1 \
    Page1 AppPath1 "$KB_E2E_DIR/recorder.desktop"
kb_start_bar_or_stop

xterm -geometry 40x10+600+300 -e sleep 60 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
kb_wait_for 10 bash -c "xdotool search --pid $xterm_pid | grep -q ."
xterm_wid=$(xdotool search --pid "$xterm_pid" | head -n 1)
xdotool windowactivate "$xterm_wid" 2>/dev/null
xterm_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$xterm_wid" ]; }
kb_check "another program's window is active" kb_wait_for 5 xterm_active
# A new xterm is often active before the request above is read. mutter dates the request when
# it handles it, and on a busy machine that came after the click below: the program started
# by the click then counted as started before the user's last act and stayed behind. A move
# asked after the request is handled after it too: once the xterm has moved, the click can come.
xterm_at=$(kb_window_pos "$xterm_wid")
xdotool windowmove --relative "$xterm_wid" 1 0
xterm_moved() { [ "$(kb_window_pos "$xterm_wid")" != "$xterm_at" ]; }
kb_wait_for 5 xterm_moved || kb_log "the xterm did not move: the click may come too soon"

xdotool mousemove 128 210 sleep 0.1 click 1 # the bar's first button
if ! kb_wait_file "$recorded"; then
    kb_check "a click starts the entry's program" false
    kb_finish
fi
id=$(sed -n 's/^env:DESKTOP_STARTUP_ID=//p' "$recorded")
kb_check "the program gets a startup id" [ -n "$id" ]
kb_check "and the same as its activation token" grep -qxF "env:XDG_ACTIVATION_TOKEN=$id" "$recorded"
if kb_wait_for 10 bash -c "xdotool search --onlyvisible --class '^kb_recorder$' | grep -q ."; then
    rwid=$(xdotool search --onlyvisible --class '^kb_recorder$' | head -n 1)
    active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$rwid" ]; }
    kb_check "the program's window takes the focus" kb_wait_for 5 active
    kb_check "and stands in front" kb_wait_for 5 kb_is_top "$rwid"
else
    kb_check "the program's window maps" false
fi

kb_finish
