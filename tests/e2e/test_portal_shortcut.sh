#!/usr/bin/env bash
# The hotkey of a Wayland session, end to end through the real desktop portal: KWin (headless,
# virtual output) with its global-accelerator service, KDE's portal backend and the
# xdg-desktop-portal frontend on a private session bus. The bar itself runs on Xvfb + icewm so
# that its stacking can be read; the session says Wayland, so it asks the portal for its
# shortcut. The shortcut is fired through the global-accelerator service and by keys pressed on
# KWin's seat (its fake-input protocol), which the X server never sees. Then the settings dialog
# changes the key and the shortcut follows, and a portal without the interface is reported in
# one line. A shortcut the desktop already holds is not bound again, since KDE's binding opens
# System Settings: a second start and a start after the desktop restarted open nothing. About
# 6 seconds.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"

portal_kde=/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
portal=/usr/libexec/xdg-desktop-portal
kb_need kwin_wayland dbus-daemon dbus-send xterm "$portal_kde" "$portal"

kb_e2e_start 1024x768
started=$SECONDS

export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
# The bar runs on the X server whatever Qt would pick in a Wayland session.
export QT_QPA_PLATFORM=xcb

# First the portal frontend with no backend at all (an empty folder of .portal files), so without
# global shortcuts, on a bus of its own (one ended on the desktop's bus would come back through
# bus activation).
kb_session_bus bare
mkdir -p "$KB_E2E_DIR/no-portals"
XDG_DESKTOP_PORTAL_DIR=$KB_E2E_DIR/no-portals "$portal" >"$KB_E2E_DIR/portal-bare.log" 2>&1 &
KB_E2E_PIDS+=($!)
kb_wait_for 10 kb_bus_owned org.freedesktop.portal.Desktop || { echo "FAIL: xdg-desktop-portal did not start" >&2; exit 1; }
kb_start_bar
kb_wait_window Form1 15 >/dev/null
kb_check "a portal without global shortcuts is reported" \
    kb_wait_for 10 grep -q 'offers no global shortcuts' "$KB_E2E_DIR/kestrelbar.log"
kb_check "... in one line" [ "$(grep -c 'kestrelbar:' "$KB_E2E_DIR/kestrelbar.log")" = 1 ]
kb_stop_bar
mv "$KB_E2E_DIR/kestrelbar.log" "$KB_E2E_DIR/kestrelbar-bare.log"
kb_log "bare portal checked in $((SECONDS - started)) s"

# The KDE backend binds a shortcut by opening System Settings on it (an address
# systemsettings://kcm_keys/...), through the opener it finds on its PATH: a recording one here.
mkdir -p "$KB_E2E_DIR/opener" "$KB_E2E_DIR/kwin"
opened=$KB_E2E_DIR/opened
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$KB_E2E_DIR/opener/xdg-open"
chmod +x "$KB_E2E_DIR/opener/xdg-open"
# The installed binary carries a file capability that a container may refuse to exec; a plain
# copy runs. KWin accepts its own platform plugin only under the name kwin_wayland.
cp "$(command -v kwin_wayland)" "$KB_E2E_DIR/kwin/kwin_wayland"
desktop=()
# desktop_up NAME: KWin, the KDE backend and the portal on a new session bus, as at a log-in;
# the desktop's own files (kglobalshortcutsrc) stay from the session before.
desktop_up() {
    kb_session_bus "$1"
    (unset DISPLAY && KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 exec "$KB_E2E_DIR/kwin/kwin_wayland" \
        --virtual --socket kb-e2e-wayland --no-lockscreen --no-kactivities) \
        >>"$KB_E2E_DIR/kwin.log" 2>&1 &
    desktop=($!)
    KB_E2E_PIDS+=($!)
    # KWin serves the accelerator itself; the backend must start after, or bus activation
    # starts the standalone service.
    kb_wait_for 20 kb_bus_owned org.kde.kglobalaccel || { echo "FAIL: KWin did not start" >&2; cat "$KB_E2E_DIR/kwin.log" >&2; exit 1; }
    # On the X server, so that it does open what it opens (offscreen it opens nothing).
    PATH=$KB_E2E_DIR/opener:$PATH QT_QPA_PLATFORM=xcb "$portal_kde" >>"$KB_E2E_DIR/portal-kde.log" 2>&1 &
    desktop+=($!)
    KB_E2E_PIDS+=($!)
    kb_wait_for 10 kb_bus_owned org.freedesktop.impl.portal.desktop.kde || { echo "FAIL: the KDE portal backend did not start" >&2; exit 1; }
    "$portal" >>"$KB_E2E_DIR/portal.log" 2>&1 &
    desktop+=($!)
    KB_E2E_PIDS+=($!)
    kb_wait_for 10 kb_bus_owned org.freedesktop.portal.Desktop || { echo "FAIL: xdg-desktop-portal did not start" >&2; exit 1; }
}
desktop_down() {
    local pid
    for pid in "${desktop[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${desktop[@]}"; do wait "$pid" 2>/dev/null; done
    desktop=()
}
# settings_opened: how many times the desktop opened its shortcut settings.
settings_opened() { if [ -f "$opened" ]; then grep -c kcm_keys "$opened"; else echo 0; fi; }
# noted N: the bar has said N times which keys the desktop keeps for it.
noted() { [ "$(grep -c 'the desktop now keeps' "$KB_E2E_DIR/kestrelbar.log")" -ge "$1" ]; }

desktop_up kde
kb_log "portal stack ready in $((SECONDS - started)) s"

shortcuts=$XDG_CONFIG_HOME/kglobalshortcutsrc
# bound TOKEN KEY: the desktop holds show-bar of session TOKEN on KEY.
bound() { grep -A3 "^\[$1\]" "$shortcuts" 2>/dev/null | grep -q "^show-bar=$2,"; }
invoke() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel "/component/$1" \
        org.kde.kglobalaccel.Component.invokeShortcut string:show-bar string:default >/dev/null
}

kb_start_bar
bar_started=$SECONDS
if ! bar=$(kb_wait_window Form1 15); then
    kb_check "the bar maps" false
    kb_finish
fi
kb_check "the stored Ctrl+M is the preferred key of show-bar" kb_wait_for 10 bound kestrelbar_CTRL_m Ctrl+M
kb_log "shortcut bound $((SECONDS - bar_started)) s after the start"
kb_check "the start says the desktop keeps Ctrl+M, and where to change it" \
    kb_wait_for 5 grep -q 'keeps Ctrl+M for the bar .*shortcut settings (entry kestrelbar_CTRL_m)' "$KB_E2E_DIR/kestrelbar.log"
first_opened=$(settings_opened)
kb_log "the first start opened the desktop's shortcut settings $first_opened time(s)"

kb_open_terminal 120x40+0+0
kb_check "a terminal covers the bar" kb_cover
invoke kestrelbar_CTRL_m
kb_check "the desktop's shortcut brings the bar to front" kb_wait_for 5 kb_is_top "$bar"
# press KEYS...: evdev key codes pressed together on KWin's seat, as a keyboard would.
fake_keys=$KB_BUILD/tests/kb_fake_keys
press() {
    WAYLAND_DISPLAY=kb-e2e-wayland "$fake_keys" "$@" 2>>"$KB_E2E_DIR/fake-keys.log"
}
if [ -x "$fake_keys" ]; then
    kb_check "a terminal covers the bar (keys)" kb_cover
    t0=$(date +%s%N)
    press 29 50 # Left Ctrl, M
    kb_check "Ctrl+M pressed on KWin brings the bar to front" kb_wait_for 5 kb_is_top "$bar"
    kb_log "key press to the bar on top: $((($(date +%s%N) - t0) / 1000000)) ms"
else
    kb_log "no kb_fake_keys (libwayland-dev, plasma-wayland-protocols): no key pressed"
fi

# A second start finds the shortcut bound: no settings window.
kb_stop_bar
kb_start_bar
bar=$(kb_wait_window Form1 15)
kb_check "a second start is told what is bound" kb_wait_for 10 noted 2
kb_check "... and opens no settings window" [ "$(settings_opened)" = "$first_opened" ]
kb_check "a terminal covers the bar (second start)" kb_cover
invoke kestrelbar_CTRL_m
kb_check "the shortcut still brings the bar to front" kb_wait_for 5 kb_is_top "$bar"

# The settings dialog: the key box, then OK (pixels of the dialog at 15 twips a pixel).
kb_click_in "$bar" 370 10
if form3=$(kb_wait_window Form3); then
    xdotool windowactivate --sync "$form3" >/dev/null 2>&1
    kb_click_in "$form3" 338 243
    xdotool key ctrl+a type K
    kb_click_in "$form3" 300 354
    kb_check "OK closes the dialog" kb_wait_gone "$form3"
    kb_check "OK rebinds show-bar to Ctrl+K" kb_wait_for 10 bound kestrelbar_CTRL_k Ctrl+K
    kb_check "a terminal covers the bar again" kb_cover
    invoke kestrelbar_CTRL_m 2>/dev/null
    sleep 0.3
    kb_check "the old session's shortcut no longer raises the bar" kb_is_top "$term"
    invoke kestrelbar_CTRL_k
    kb_check "the rebound shortcut brings the bar to front" kb_wait_for 5 kb_is_top "$bar"
    if [ -x "$fake_keys" ]; then
        kb_check "a terminal covers the bar (keys again)" kb_cover
        press 29 50
        sleep 0.3
        kb_check "Ctrl+M no longer raises the bar" kb_is_top "$term"
        press 29 37 # Left Ctrl, K
        kb_check "Ctrl+K pressed on KWin brings the bar to front" kb_wait_for 5 kb_is_top "$bar"
    fi
else
    kb_check "the settings button opens the dialog" false
fi
kb_check "no complaint about the portal while it offers shortcuts" \
    bash -c "! grep -q 'global shortcut' '$KB_E2E_DIR/kestrelbar.log'"
kb_stop_bar

# The desktop restarts (a new log-in) and the bar with it: the key given stays, no settings.
desktop_down
# A new log-in's runtime folder: services the last bus started (a keyring) still sit in the old.
export XDG_RUNTIME_DIR=$KB_E2E_DIR/runtime-again
mkdir -m 700 "$XDG_RUNTIME_DIR"
desktop_up kde-again
kb_start_bar
bar=$(kb_wait_window Form1 15)
kb_check "after a restart the bar is told what is bound" kb_wait_for 10 noted 4
kb_check "... the desktop still holds Ctrl+K" bound kestrelbar_CTRL_k Ctrl+K
kb_check "... and no start opened a settings window" [ "$(settings_opened)" = "$first_opened" ]
kb_check "a terminal covers the bar (after the restart)" kb_cover
invoke kestrelbar_CTRL_k
kb_check "the shortcut brings the bar to front after the restart" kb_wait_for 5 kb_is_top "$bar"
kb_stop_bar

kb_log "whole run $((SECONDS - started)) s"
kb_finish
