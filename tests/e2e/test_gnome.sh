#!/usr/bin/env bash
# The bar under GNOME Shell (headless, Wayland, with Xwayland) and its AppIndicator extension,
# as most users meet it: the extension hosts the icon as a StatusNotifierItem with the
# program's tip and menu, the menu's 表示 brings the bar to front, and so does the desktop
# shortcut's fallback, a second start of kestrelbar. Where gnome-shell cannot start here the
# script says so in one line and skips. About 5 seconds.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"

extension=ubuntu-appindicators@ubuntu.com
kb_need gnome-shell gsettings dbus-daemon dbus-send xdotool xprop xterm
[ -d "/usr/share/gnome-shell/extensions/$extension" ] ||
    { echo "FAIL: gnome-shell-extension-appindicator is not installed" >&2; exit 1; }
[ -x "$KB_BIN" ] || { echo "FAIL: no program at $KB_BIN" >&2; exit 1; }
kb_e2e_scratch
started=$SECONDS

# The shell stops at its log-in step without a system bus: a private, empty one.
cat >"$KB_E2E_DIR/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$KB_E2E_DIR/system-bus</listen>
<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*"/><allow receive_sender="*"/>
<allow own="*"/>
<allow user="*"/></policy></busconfig>
CONF
dbus-daemon --config-file="$KB_E2E_DIR/system-bus.conf" --nofork --nopidfile \
    >"$KB_E2E_DIR/dbus-system.log" 2>&1 &
KB_E2E_PIDS+=($!)
kb_wait_for 5 test -S "$KB_E2E_DIR/system-bus" || { echo "FAIL: the system bus did not start" >&2; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$KB_E2E_DIR/system-bus
kb_session_bus gnome
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
gsettings set org.gnome.shell enabled-extensions "['$extension']"
gnome-shell --wayland --headless --virtual-monitor 1280x800 --wayland-display kb-e2e-gnome \
    >"$KB_E2E_DIR/shell.log" 2>&1 &
shell_pid=$!
KB_E2E_PIDS+=("$shell_pid")
if ! kb_wait_for 30 kb_bus_owned org.kde.StatusNotifierWatcher; then
    echo "SKIP: gnome-shell cannot start here ($(grep -m1 -iE 'error|fail|cannot' "$KB_E2E_DIR/shell.log" || echo 'no icon host after 30 s'))"
    exit 0
fi
# Its Xwayland, on the first free display, with an authority file of its own.
xwayland=
kb_wait_for 10 pgrep -P "$shell_pid" Xwayland && xwayland=$(pgrep -P "$shell_pid" Xwayland | head -n 1)
display=$(tr '\0' '\n' <"/proc/$xwayland/cmdline" 2>/dev/null | grep -m1 '^:[0-9]')
[ -n "$display" ] || { echo "SKIP: gnome-shell started no Xwayland here"; exit 0; }
export DISPLAY=$display WAYLAND_DISPLAY=kb-e2e-gnome
XAUTHORITY=$(tr '\0' '\n' <"/proc/$xwayland/cmdline" | grep -A1 -x -- -auth | tail -n 1)
export XAUTHORITY
KB_E2E_X=$DISPLAY
kb_log "GNOME Shell ready on $DISPLAY in $((SECONDS - started)) s"

menu_call() { # menu_call METHOD ARGS...: on the item's exported menu
    local service path menu
    read -r service path <<<"$(kb_sni_item)"
    menu=$(kb_sni_item_get Menu | sed -n 's/.*object path "\(.*\)"/\1/p')
    dbus-send --session --print-reply --dest="$service" "$menu" "com.canonical.dbusmenu.$1" "${@:2}"
}
# The id of the menu entry whose label starts with $1 (the labels carry their mnemonics).
entry_id() {
    menu_call GetLayout int32:0 int32:-1 array:string:label 2>/dev/null |
        awk -v want="$1" '/int32 [0-9]+/ { id = $2 } index($0, "\"" want) { print id; exit }'
}

kb_start_bar_or_stop "the bar maps on GNOME's Xwayland"
kb_check "the extension hosts the icon" kb_wait_for 10 kb_sni_item
# On a busy machine the extension drops an item it set up before it knew the owner of the
# item's name (an error in its own handling); the bar registers the item again.
sleep 2.5
kb_check "... and hosts it still once it has set it up" kb_wait_for 5 kb_sni_item
kb_check "... with the program's tip" bash -c "$(declare -f kb_sni_item kb_sni_item_get kb_sni_watcher_get); kb_sni_item_get ToolTip | grep -q '\"Brindle Kestrelbar\"'"
kb_check "... and a menu of the bar's entries" bash -c \
    "$(declare -f kb_sni_item kb_sni_item_get kb_sni_watcher_get menu_call); menu_call GetLayout int32:0 int32:-1 array:string:label | grep -q '\"終了'"

kb_open_terminal 100x40+0+0
kb_check "a terminal covers the bar" kb_cover
show_entry() { # the menu's 表示, clicked; true once the bar is in front
    local show
    show=$(entry_id 表示)
    menu_call Event "int32:${show:-0}" string:clicked variant:string: uint32:0 >/dev/null 2>&1
    kb_wait_for 2 kb_is_top "$bar"
}
kb_check "the menu's 表示 brings the bar to front" kb_wait_for 10 show_entry

# A desktop shortcut runs kestrelbar: that start hands over to this bar and ends.
kb_check "a terminal covers the bar again" kb_cover
kb_run_again
kb_check "the shortcut's kestrelbar ends at once, status 0" [ "$KB_RUN_STATUS" = 0 ]
kb_check "... and brings the bar to front" kb_wait_for 5 kb_is_top "$bar"
one_icon() { [ "$(kb_sni_watcher_get RegisteredStatusNotifierItems | grep -c 'string "')" = 1 ]; }
kb_check "... with one icon still" kb_wait_for 5 one_icon
kb_stop_bar
kb_log "whole run $((SECONDS - started)) s"
kb_finish
