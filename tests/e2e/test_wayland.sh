#!/usr/bin/env bash
# A Wayland session on GNOME's own compositor, headless: with its Xwayland the bar runs as an
# X11 client (placed, clickable, its dialogs open, a second start hands over to it); the
# user's own QT_QPA_PLATFORM still wins;
# without Xwayland it says so in one line and runs as a plain Wayland window, and without
# Qt's Wayland plugin too it ends with one line.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_mutter_start

marker=$KB_E2E_DIR/marker
cat >"$KB_E2E_DIR/note.sh" <<EOF2
#!/bin/sh
printf '%s\n' "\${QT_QPA_PLATFORM-unset}" > '$marker'
EOF2
chmod +x "$KB_E2E_DIR/note.sh"
kb_store_set Settings 窓X 1500 Settings 窓Y 3000 \
    Page1 AppName1 "Note" Page1 AppPath1 "$KB_E2E_DIR/note.sh"

kb_start_bar_or_stop "the bar maps as an X11 window"
kb_check "the bar maps as an X11 window" true
kb_check "at its stored place (1500, 3000 twips)" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "kept off the taskbar" bash -c "xprop -id $bar _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
kb_check "no line about a missing X server" bash -c "! grep -q 'no X server' '$KB_E2E_DIR/kestrelbar.log'"

# Button 1 covers 24..32, 4..16 of the bar.
kb_click_in "$bar" 28 10
if kb_wait_file "$marker"; then
    kb_check "a click starts the stored program" true
    kb_check "which does not inherit the platform chosen for the bar" [ "$(cat "$marker")" = unset ]
else
    kb_check "a click starts the stored program" false
fi

# The tip and the hotkey, as on X11: hovering the named button shows its tip; with a terminal
# over the bar, Ctrl+M held brings the bar above it.
xdotool mousemove 122 210 mousemove 128 210
tip_shown() { kb_wait_window frmTTP 5 >/dev/null; }
kb_check "hovering a button shows its tip" tip_shown
xdotool mousemove 122 210 # the bar's background, which closes the tip
no_tip() { [ -z "$(kb_find_windows frmTTP)" ]; }
kb_check "the bar's background closes it" kb_wait_for 5 no_tip
xdotool mousemove 600 600
xterm -geometry 80x10+0+150 -e sleep 60 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
xterm=$(kb_wait_first 10 terminal xdotool search --onlyvisible --pid "$xterm_pid")
kb_check "a terminal covers the bar" kb_wait_for 10 kb_is_top "$xterm"
xdotool keydown ctrl+m
kb_check "Ctrl+M brings the bar above it" kb_wait_for 3 kb_is_top "$bar"
xdotool keyup ctrl+m

# Here too a second start, as a desktop shortcut would run it, hands over to the first.
xdotool windowactivate --sync "$xterm" windowraise "$xterm" >/dev/null 2>&1
kb_check "the terminal in front again" kb_wait_for 5 kb_is_top "$xterm"
kb_run_again
kb_check "a second start ends with status 0" [ "$KB_RUN_STATUS" = 0 ]
kb_check "within a second ($KB_RUN_MS ms)" [ "$KB_RUN_MS" -lt 1000 ]
kb_check "and brings the bar above the terminal" kb_wait_for 3 kb_is_top "$bar"
kb_check "leaving one bar" [ "$(kb_find_windows Form1 | wc -l)" = 1 ]

# The settings button covers 360..391, 4..17 of the bar.
kb_click_in "$bar" 370 10
settings_open() { kb_wait_window Form3 >/dev/null; }
kb_check "the settings dialog opens" settings_open
kb_stop_bar

# The user's choice of platform wins: a Wayland client, no X11 window.
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client kb_start_bar
kb_check "QT_QPA_PLATFORM=wayland makes a Wayland window" \
    kb_wait_for 15 grep -q 'xdg_toplevel@[0-9]*\.set_title' "$KB_E2E_DIR/kestrelbar.log"
kb_check "and no X11 bar" [ -z "$(kb_find_windows Form1)" ]
kb_stop_bar
kb_e2e_cleanup

# No Xwayland: one line, then a plain Wayland window.
KB_E2E_DIR=''
KB_E2E_X=''
kb_mutter_start --no-x11
kb_check "no X server to reach" [ -z "${DISPLAY:-}" ]
WAYLAND_DEBUG=client kb_start_bar
log=$KB_E2E_DIR/kestrelbar.log
# The splash, then the bar: two top-level windows.
toplevels() { [ "$(grep -c 'xdg_toplevel@[0-9]*\.set_title' "$log")" -ge 2 ]; }
kb_check "runs as Wayland windows, the splash and then the bar" kb_wait_for 15 toplevels
kb_check "says so in one line" [ "$(grep -c '^kestrelbar: no X server (Xwayland)' "$log")" = 1 ]
kb_check "and keeps running" kill -0 "$KB_BAR_PID"
# No line may promise a hotkey another line denies: the portal alone speaks of it here.
kb_check "no line claims or denies the hotkey but the portal's" \
    bash -c "! grep '^kestrelbar:' '$log' | grep -v portal | grep -qi hotkey"
kb_stop_bar

# Without Qt's Wayland plugin as well there is no way to show the bar: one line and status 1,
# not Qt's abort. The plugins are hidden in a mount namespace of the program's own.
plugins=$(qtpaths6 -query QT_INSTALL_PLUGINS 2>/dev/null)
if [ -d "$plugins/platforms" ] && unshare -m true 2>/dev/null; then
    hidden=$KB_E2E_DIR/platforms
    mkdir -p "$hidden"
    find "$plugins/platforms" -name '*.so' ! -name 'libqwayland*' -exec cp {} "$hidden/" \;
    status=0
    # shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
    (cd "$KB_E2E_DIR/cwd" && timeout 20 unshare -m bash -c \
        'mount --bind "$1" "$2/platforms" && exec "$3"' _ "$hidden" "$plugins" "$KB_BIN") \
        >"$KB_E2E_DIR/noplugin.out" 2>"$KB_E2E_DIR/noplugin.err" || status=$?
    kb_check "without qt6-wayland: status 1 ($status)" [ "$status" = 1 ]
    kb_check "and one line that names the package" \
        bash -c "[ \"\$(wc -l <'$KB_E2E_DIR/noplugin.err')\" = 1 ] && grep -q qt6-wayland '$KB_E2E_DIR/noplugin.err'"
    kb_log "its line: $(cat "$KB_E2E_DIR/noplugin.err")"
else
    kb_log "skipped: the Wayland plugin cannot be hidden here (no mount namespace)"
fi

kb_finish
