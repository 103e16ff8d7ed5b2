#!/usr/bin/env bash
# The notification-area icon as a StatusNotifierItem, end to end with a real host: lxqt-panel
# and its status-notifier plugin on Xvfb, icewm managing the windows (its own XEmbed tray off),
# a private session bus. First with no host at all: one line on standard error. Then the
# icon in the panel with the program's icon and tip, a left click bringing the bar to front,
# the host's right-click menu holding the bar's menu whose entries work, and the item gone after
# Exit and after SIGTERM.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"

kb_need lxqt-panel dbus-daemon dbus-send xterm

kb_e2e_start 1024x768
started=$SECONDS
# Only the panel may host the icon: icewm again, with its tray off.
printf 'TaskBarEnableSystemTray=0\n' >>"$ICEWM_PRIVCFG/preferences"
wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null; }
old_wm=$(wm_check)
icewm --replace >"$KB_E2E_DIR/icewm-notray.log" 2>&1 &
KB_E2E_PIDS+=($!)
kb_wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' | grep -vqF '$old_wm'" ||
    { echo "FAIL: icewm without a tray did not take over" >&2; exit 1; }

kb_session_bus panel

host_registered() { kb_sni_watcher_get IsStatusNotifierHostRegistered | grep -q 'boolean true'; }
no_item() { ! kb_sni_item >/dev/null; }
export -f kb_sni_item kb_sni_item_get kb_sni_watcher_get
# host_menu KEYS...: opens the panel's menu for the icon and picks an entry with the keys.
host_menu() {
    xdotool mousemove "$icon_x" "$icon_y" click 3
    kb_wait_for 5 panel_menu_open || return 1
    xdotool key "$@"
}
panel_menu_open() { [ "$(xdotool search --onlyvisible --pid "$panel_pid" 2>/dev/null | wc -l)" -ge 2 ]; }

# No host and no tray: the program says so once and goes on.
kb_start_bar
kb_wait_window Form1 15 >/dev/null
kb_check "without a notification area one line says so" kb_wait_for 5 \
    grep -q 'icon could not be shown' "$KB_E2E_DIR/kestrelbar.log"
kb_check "... once" [ "$(grep -c 'kestrelbar:' "$KB_E2E_DIR/kestrelbar.log")" = 1 ]
kb_stop_bar
mv "$KB_E2E_DIR/kestrelbar.log" "$KB_E2E_DIR/kestrelbar-notray.log"

kb_lxqt_panel_conf
lxqt-panel >"$KB_E2E_DIR/panel.log" 2>&1 &
panel_pid=$!
KB_E2E_PIDS+=("$panel_pid")
kb_wait_for 20 host_registered || { echo "FAIL: lxqt-panel registered no host" >&2; cat "$KB_E2E_DIR/panel.log" >&2; exit 1; }
kb_log "host ready in $((SECONDS - started)) s"

# The single item stands at the panel's right end.
icon_x=$((1024 - 16))
icon_y=16
kb_start_bar_or_stop
kb_check "the item is registered with the host" kb_wait_for 10 kb_sni_item
kb_check "the item's tip is the program's" bash -c "kb_sni_item_get ToolTip | grep -q '\"Brindle Kestrelbar\"'"
kb_check "the item carries the icon at 16, 32 and 48 pixels" bash -c \
    "pix=\$(kb_sni_item_get IconPixmap) && grep -q 'int32 16' <<<\"\$pix\" && grep -q 'int32 32' <<<\"\$pix\" && grep -q 'int32 48' <<<\"\$pix\""
kb_check "the item names a menu" bash -c "kb_sni_item_get Menu | grep -vq NO_DBUSMENU"
# The panel draws it: its place holds more than the panel's colour.
shown() {
    [ "$(import -silent -window root -crop "24x24+$((icon_x - 12))+$((icon_y - 12))" -format %k info: 2>/dev/null)" -gt 8 ]
}
kb_check "the panel shows the icon" kb_wait_for 5 shown

kb_open_terminal 100x40+0+0
kb_check "a terminal covers the bar" kb_cover "$bar"
xdotool mousemove "$icon_x" "$icon_y" click 1
kb_check "a left click on the icon brings the bar to front" kb_wait_for 5 kb_above "$bar" "$term"

kb_check "a terminal covers the bar again" kb_cover "$bar"
kb_check "a right click opens the host's menu" host_menu Down Return
kb_check "its first entry, Show, brings the bar to front" kb_wait_for 5 kb_above "$bar" "$term"
sleep 0.3
kb_check "no menu of the program's own opens beside it" [ -z "$(kb_find_menus)" ]

host_menu Down Down Down Return
if about=$(kb_wait_window Form6 5); then
    kb_check "the version entry opens the about box" true
    xdotool windowactivate --sync "$about" >/dev/null 2>&1
    xdotool key Return
    kb_wait_gone "$about" 5
else
    kb_check "the version entry opens the about box" false
fi

host_menu Up Return
if question=$(kb_wait_titled Kestrel 5); then
    kb_check "the exit entry asks first" true
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    xdotool key Return
    kb_check "Yes ends the program" kb_wait_for 5 bash -c "! kill -0 $KB_BAR_PID"
else
    kb_check "the exit entry asks first" false
fi
kb_check "after Exit the item is gone" kb_wait_for 5 no_item
kb_stop_bar

kb_start_bar
kb_wait_window Form1 15 >/dev/null
kb_wait_for 10 kb_sni_item
kill -TERM "$KB_BAR_PID"
kb_check "after SIGTERM the item is gone" kb_wait_for 5 no_item
kb_stop_bar
kb_check "with a host no complaint about the icon" \
    bash -c "! grep -q 'icon could not be shown' '$KB_E2E_DIR/kestrelbar.log'"
kb_log "whole run $((SECONDS - started)) s"
kb_finish
