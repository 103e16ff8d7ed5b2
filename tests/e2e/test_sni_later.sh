#!/usr/bin/env bash
# A StatusNotifierItem host that comes after the bar, and goes again: the bar starts with only
# icewm's XEmbed tray and no watcher on the session bus, so its icon is docked there. Then
# lxqt-panel starts (watcher and host): the icon becomes an item registered with it, with the
# tip, a menu whose layout holds the bar's entries and whose Show entry brings the bar up, and
# an activation that does the same; the docked icon goes. When the panel is killed the icon is
# docked in icewm's tray again, and a panel started once more gets the item again.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"

kb_need lxqt-panel dbus-daemon gdbus xterm

kb_e2e_start 1024x768
kb_session_bus later

host_registered() { kb_sni_watcher_get IsStatusNotifierHostRegistered | grep -q true; }
no_item() { ! kb_sni_item >/dev/null; }
item_call() { # item_call PATH METHOD ARGS...: PATH "-" is the item's own
    local service path
    read -r service path <<<"$(kb_sni_item)"
    local object=$1 method=$2
    [ "$object" = - ] && object=$path
    shift 2
    gdbus call --session --dest "$service" --object-path "$object" --method "$method" -- "$@"
}
item_get() { item_call - org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"; }
# The program's windows docked in a tray: mapped, without a role, not on the root window.
docked() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$KB_BAR_PID" 2>/dev/null); do
        [ -z "$(kb_window_role "$wid")" ] || continue
        xwininfo -children -id "$wid" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)' ||
            return 0
    done
    return 1
}
not_docked() { ! docked; }
export -f kb_sni_watcher_get kb_sni_item
kb_lxqt_panel_conf
panel_pid=
start_panel() {
    lxqt-panel >>"$KB_E2E_DIR/panel.log" 2>&1 &
    panel_pid=$!
    KB_E2E_PIDS+=("$panel_pid")
    kb_wait_for 20 host_registered
}

kb_start_bar_or_stop
kb_check "with no watcher the icon is docked in icewm's tray" kb_wait_for 10 docked

kb_check "a panel started later hosts items" start_panel
kb_check "the item is then registered with it" kb_wait_for 10 kb_sni_item
kb_check "the item's tip is the program's" bash -c "$(declare -f item_get item_call); item_get ToolTip | grep -qF \"'Brindle Kestrelbar'\""
kb_check "the docked icon goes" kb_wait_for 5 not_docked
layout=$(item_call /MenuBar com.canonical.dbusmenu.GetLayout 0 -1 '@as []' 2>&1)
kb_log "menu layout: $layout"
for entry in '表示(_S)' '設定' 'バージョン情報' 'ヘルプ' '終了(_X)'; do
    kb_check "the item's menu holds $entry" grep -qF "'$entry" <<<"$layout"
done
show_id=$(grep -oP "\(\K[0-9]+(?=, \{[^}]*'label': <'表示)" <<<"$layout" | head -n 1)

kb_open_terminal 100x40+0+40
kb_check "a terminal covers the bar" kb_cover "$bar"
item_call /MenuBar com.canonical.dbusmenu.Event "${show_id:-0}" clicked '<0>' 0 >/dev/null
kb_check "the menu's Show entry, clicked, brings the bar to front" kb_wait_for 5 kb_above "$bar" "$term"
kb_check "a terminal covers the bar again" kb_cover "$bar"
item_call - org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
kb_check "an activation brings the bar to front" kb_wait_for 5 kb_above "$bar" "$term"
sleep 0.3
kb_check "no menu of the program's own opened" [ -z "$(kb_find_menus)" ]

kill -KILL "$panel_pid"
wait "$panel_pid" 2>/dev/null
kb_check "with the panel gone the icon is docked in icewm's tray again" kb_wait_for 10 docked
kb_check "a panel started again hosts items" start_panel
kb_check "... and gets the item again" kb_wait_for 10 kb_sni_item
kb_check "... and the docked icon goes again" kb_wait_for 5 not_docked
kb_check "the bar still runs" kill -0 "$KB_BAR_PID"
kb_stop_bar
kb_finish
