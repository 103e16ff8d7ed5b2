# shellcheck shell=bash
# Shared set-up for the end-to-end scripts: source it, then call kb_e2e_start.
#
#   source "$(dirname "$0")/lib.sh"
#   kb_e2e_start                       # Xvfb on a free display, the window manager, private store
#   kb_store_set Settings 窓X 1500      # write store keys before the bar starts
#   kb_start_bar                       # the built program, in the background
#   wid=$(kb_wait_window Form1)        # its window, found by class and role
#   kb_check "bar at its place" [ "$(kb_window_pos "$wid")" = "100 200" ]
#   kb_finish                          # summary; exit status 1 if any check failed
#
# Environment: KB_BIN (the built kestrelbar) and KB_BUILD (the build folder, for the helper
# programs) are set by scripts/test; both default to build/ of this checkout. KB_E2E_KEEP=1
# keeps the scratch folder for a look afterwards. KB_E2E_WM picks the window manager:
# icewm (the default, also a tray host), xfwm4 (Xfce's, compositor off; kb_tray_host gives it
# a tray) or mutter (GNOME's, X11 mode, compositing; no tray). scripts/test runs every script
# under each window manager of its KB_E2E_WMS ("icewm xfwm4" unless set) that the script does
# not exclude with a line "# e2e window managers: icewm" (the names it runs under).
#
# Everything runs in a scratch folder $KB_E2E_DIR: HOME, XDG_CONFIG_HOME (so the store is
# $KB_E2E_DIR/config/Kestrelbar/Kestrelbar.conf whatever HOME holds), XDG_RUNTIME_DIR, the
# window manager's configuration and the logs (xvfb.log, icewm.log, xfwm4.log or mutter.log,
# kestrelbar.log). The session bus is unset, so nothing reaches the desktop the tests were
# started from; xfwm4, mutter and the panel get a private bus of their own. Every process
# started here is ended on exit by its own process id, and every wait is bounded.
#
# Functions (all waits take an optional timeout in seconds, 10 unless said):
#   kb_e2e_scratch                the scratch folder and private environment alone, no X server
#                                 (kb_e2e_start calls it; call it first to work before X starts)
#   kb_e2e_start [WxH]            start the X server and the window manager (1280x800)
#   kb_e2e_display [WxH]          the same without looking for the program and the store helper
#                                 (for scripts that run other programs: Windows ones under Wine)
#   kb_mutter_start [--no-x11]    start GNOME's compositor headless (1280x800) on a private
#                                 session bus, as a Wayland session: WAYLAND_DISPLAY and, with
#                                 its Xwayland, DISPLAY and XAUTHORITY (instead of kb_e2e_start)
#   kb_tray_host                  make sure a notification area runs: icewm has its own, under
#                                 xfwm4 an xfce4-panel with its systray; fails (with a note on
#                                 stderr) when none can run (mutter), so that a script skips
#                                 its tray steps
#   kb_store_set S K V [S K V...] write keys into the store through the program's own store code
#   kb_store_get S K              print a stored value (exit 3 when missing)
#   kb_store_file                 print the store's file path
#   kb_start_bar [ARGS...]        start $KB_BIN in $KB_E2E_DIR/cwd; sets KB_BAR_PID
#   kb_stop_bar                   end the bar started last
#   kb_start_bar_shown            start the bar and put its window in `bar` once it maps
#   kb_start_bar_or_stop [NAME]   the same; when it does not map, the failed check NAME ("the
#                                 bar maps") ends the script
#   kb_term_bar                   end the bar with SIGTERM; fails unless it ends within 5 s
#   kb_exit_bar [T]               Exit from the bar's menu, answered Yes (5)
#   kb_gone PID                   succeed when the process has ended
#   kb_fresh_store                no store and an empty kestrelbar.log
#   kb_said_once TEXT             succeed when kestrelbar.log holds one line matching TEXT
#   kb_need TOOL...               end the script with one line when a tool is not installed
#   kb_run_again [LOG]            run $KB_BIN in the foreground (at most 10 s, output to LOG or
#                                 kestrelbar.log); sets KB_RUN_STATUS and KB_RUN_MS, its time
#   kb_wait_window ROLE [T]       print the id of the program's mapped window with that role
#   kb_wait_titled TITLE [T]      print the id of the program's mapped window with that title
#   kb_wait_menu [T]              print the id of the program's open popup menu
#   kb_wait_gone WID [T]          wait until the window is destroyed or unmapped
#   kb_click_in WID X Y           left click at X, Y of the window's client area
#   kb_window_role WID            print WM_WINDOW_ROLE
#   kb_window_pos WID             print "X Y" of the window's top-left corner on the screen
#   kb_window_size WID            print "W H"
#   kb_pixel X Y                  print the colour of a screen pixel as RRGGBB (upper case)
#   kb_stacking                   print _NET_CLIENT_LIST_STACKING, bottom to top, one id a line
#   kb_wm_state WID               print the atoms of _NET_WM_STATE, one a line
#   kb_is_top WID                 succeed when WID is the topmost managed window (panels aside)
#   kb_above A B                  succeed when window A stands above window B
#   kb_open_terminal GEOMETRY     start an xterm there; its window in `term` once it maps
#   kb_cover [WID]                raise `term` until it stands above WID, or without one until
#                                 it is the topmost window
#   kb_wait_for T CMD...          run CMD until it succeeds, at most T seconds
#   kb_lxqt_panel_conf            write the configuration of an lxqt-panel holding only its
#                                 StatusNotifierItem host, a 32-pixel bar along the top
#   kb_wait_file PATH [T]         wait until PATH exists and is not empty
#   kb_session_bus [NAME]         start a private session bus (log dbus-NAME.log) and export
#                                 DBUS_SESSION_BUS_ADDRESS; the services it starts see the
#                                 environment of this call
#   kb_bus_owned NAME             succeed when NAME has an owner on the session bus
#   kb_drag_to X Y URL...         drag the addresses (or @FILE, see kb_drag_source) from a second
#                                 program onto the screen point X, Y and drop them there; prints
#                                 what the target did: copy, ignore (a refusal)...
#   kb_check NAME CMD...          run CMD; print "PASS: NAME" or "FAIL: NAME"
#   kb_finish                     print the summary and exit 0 or 1 (with a screenshot of the
#                                 failing screen in $KB_BUILD/e2e-<script>-<wm>.png)
# Window ids are printed in decimal, as xdotool gives them.

set -uo pipefail

KB_E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KB_BUILD=${KB_BUILD:-$KB_E2E_ROOT/build}
KB_BIN=${KB_BIN:-$KB_BUILD/kestrelbar}
KB_STORE_TOOL=$KB_BUILD/tests/kb_store

KB_E2E_PASSED=0
KB_E2E_FAILED=0
KB_E2E_PIDS=()
KB_BAR_PID=
KB_E2E_X=   # our own X server's display, once it runs
KB_E2E_DIR= # made by kb_e2e_scratch, never taken from the caller: the clean-up removes it

kb_log() { echo "[e2e] $*" >&2; }

kb_e2e_cleanup() {
    set +e # a caller's errexit must not cut the clean-up short
    local pid i
    # Last started first: the bar, then the window manager, then the X server.
    for ((i = ${#KB_E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${KB_E2E_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${KB_E2E_PIDS[@]}"; do
        for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    KB_E2E_PIDS=()
    if [ -n "${KB_E2E_DIR:-}" ] && [ -d "$KB_E2E_DIR" ]; then
        if [ "${KB_E2E_KEEP:-0}" = 1 ]; then
            kb_log "kept $KB_E2E_DIR"
        else
            rm -rf "$KB_E2E_DIR"
        fi
    fi
}

kb_wait_for() { # kb_wait_for SECONDS CMD...
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.05
    done
}

kb_e2e_scratch() {
    [ -n "${KB_E2E_DIR:-}" ] && return 0
    KB_E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kb-e2e.XXXXXX")
    trap kb_e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$KB_E2E_DIR"/{home,config,runtime,cwd,icewm}
    chmod 700 "$KB_E2E_DIR/runtime"
    export HOME=$KB_E2E_DIR/home
    export XDG_CONFIG_HOME=$KB_E2E_DIR/config
    export XDG_RUNTIME_DIR=$KB_E2E_DIR/runtime
    export ICEWM_PRIVCFG=$KB_E2E_DIR/icewm
    unset DISPLAY DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY XDG_SESSION_TYPE
    export LC_ALL=C.UTF-8
}

kb_e2e_start() {
    local size=${1:-1280x800}
    local tool wm=${KB_E2E_WM:-icewm}
    case $wm in
    icewm | xfwm4 | mutter) ;;
    *) echo "FAIL: KB_E2E_WM=$wm: no such window manager here (icewm, xfwm4 or mutter)" >&2; exit 1 ;;
    esac
    for tool in Xvfb "$wm" xdotool xprop xwininfo import; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    [ -x "$KB_BIN" ] || { echo "FAIL: no program at $KB_BIN" >&2; exit 1; }
    [ -x "$KB_STORE_TOOL" ] || { echo "FAIL: no store helper at $KB_STORE_TOOL" >&2; exit 1; }
    kb_e2e_display "$size"
}

kb_e2e_display() {
    local size=${1:-1280x800}
    local tool wm=${KB_E2E_WM:-icewm}
    for tool in Xvfb "$wm"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    kb_e2e_scratch

    # The server picks a free display itself and writes its number once it accepts clients.
    local fifo=$KB_E2E_DIR/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" \
        >"$KB_E2E_DIR/xvfb.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    local number
    if ! read -r -t 20 number <"$fifo" || [ -z "$number" ]; then
        echo "FAIL: Xvfb did not start (see below)" >&2
        cat "$KB_E2E_DIR/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=:$number
    KB_E2E_X=$DISPLAY
    kb_log "X server on $DISPLAY, scratch folder $KB_E2E_DIR"
    # A display number just given up by another script's server can still be answered for a
    # moment by that server's listening socket as it goes (icewm then "can't open display"):
    # clients start once this server itself answers.
    if ! kb_wait_for 10 xdpyinfo; then
        echo "FAIL: the X server on $DISPLAY does not answer" >&2
        exit 1
    fi

    kb_log "window manager: $wm"
    KB_E2E_WM=$wm
    local attempt
    for attempt in 1 2; do
        case $wm in
        icewm)
            # A plain theme-free icewm, no clock or mail checks to disturb screenshots.
            printf 'TaskBarShowClock=0\nTaskBarShowMailboxStatus=0\nTaskBarShowCPUStatus=0\nTaskBarShowNetStatus=0\n' \
                >"$ICEWM_PRIVCFG/preferences"
            icewm >"$KB_E2E_DIR/icewm.log" 2>&1 &
            ;;
        xfwm4)
            # Its settings come from xfconf over the session bus, as in an Xfce session: the
            # desktop bus here (a fresh user's defaults, in the private XDG_CONFIG_HOME). Without one
            # it would launch a bus for the display itself. NO_AT_BRIDGE keeps the Xfce programs
            # from starting an accessibility bus nobody reads here.
            kb_desktop_bus || exit 1
            NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=$KB_E2E_DESKTOP_BUS \
                xfwm4 --compositor=off --sm-client-disable >"$KB_E2E_DIR/xfwm4.log" 2>&1 &
            ;;
        mutter)
            # GNOME's window manager in its X11 mode; it composites, so kb_pixel reads windows.
            kb_desktop_bus || exit 1
            DBUS_SESSION_BUS_ADDRESS=$KB_E2E_DESKTOP_BUS mutter --x11 --replace --sm-disable \
                >"$KB_E2E_DIR/mutter.log" 2>&1 &
            ;;
        esac
        KB_E2E_PIDS+=($!)
        # One that gave up at once (it found no display to open) is started once more.
        sleep 0.2
        if kill -0 "$!" 2>/dev/null; then break; fi
        if [ "$attempt" = 1 ]; then
            kb_log "$wm ended at once; starting it again"
            sleep 1
        fi
    done
    if ! kb_wait_for 20 kb_wm_running; then
        echo "FAIL: $wm did not take over the screen" >&2
        cat "$KB_E2E_DIR/$wm.log" >&2
        exit 1
    fi
}

# The StatusNotifierWatcher's property $1, as dbus-send prints it.
kb_sni_watcher_get() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
# The program's registered item as "SERVICE PATH"; fails when there is none. Watchers write its
# address as SERVICE/PATH, GNOME's extension as SERVICE@PATH, or the service alone for an item
# that registered by its bus name, which then serves the standard path.
kb_sni_item() {
    local entry
    entry=$(kb_sni_watcher_get RegisteredStatusNotifierItems | sed -n 's/^ *string "\(.*\)"$/\1/p' | head -n 1)
    [ -n "$entry" ] || return 1
    case $entry in
    */*)
        local service=${entry%%/*}
        echo "${service%@} /${entry#*/}"
        ;;
    *) echo "${entry%@} /StatusNotifierItem" ;;
    esac
}
kb_sni_item_get() { # kb_sni_item_get PROPERTY
    local service path
    read -r service path <<<"$(kb_sni_item)"
    dbus-send --session --print-reply --dest="$service" "$path" org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem "string:$1"
}

kb_session_bus() {
    kb_e2e_scratch
    command -v dbus-daemon >/dev/null || { echo "FAIL: dbus-daemon is not installed" >&2; exit 1; }
    local name=${1:-session}
    local fifo=$KB_E2E_DIR/busfd-$name address
    mkfifo "$fifo"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fifo" >"$KB_E2E_DIR/dbus-$name.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    if ! read -r -t 10 address <"$fifo" || [ -z "$address" ]; then
        echo "FAIL: the session bus did not start" >&2
        exit 1
    fi
    rm -f "$fifo"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

kb_mutter_start() {
    local x11=1
    [ "${1:-}" = --no-x11 ] && x11=0
    local tool
    for tool in mutter xdotool xprop xwininfo import; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    [ -x "$KB_BIN" ] || { echo "FAIL: no program at $KB_BIN" >&2; exit 1; }
    [ -x "$KB_STORE_TOOL" ] || { echo "FAIL: no store helper at $KB_STORE_TOOL" >&2; exit 1; }
    kb_e2e_scratch
    kb_session_bus mutter
    local socket=kb-wayland-$$ args=(--wayland --headless --virtual-monitor 1280x800)
    [ "$x11" = 0 ] && args+=(--no-x11)
    mutter "${args[@]}" --wayland-display="$socket" >"$KB_E2E_DIR/mutter.log" 2>&1 &
    local mutter_pid=$!
    KB_E2E_PIDS+=("$mutter_pid")
    if ! kb_wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
        echo "FAIL: mutter did not start (see below)" >&2
        cat "$KB_E2E_DIR/mutter.log" >&2
        exit 1
    fi
    export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
    [ "$x11" = 1 ] || return 0

    # Its Xwayland: the display and the -auth file from the server's command line.
    local xwayland=
    kb_wait_for 20 pgrep -P "$mutter_pid" Xwayland && xwayland=$(pgrep -P "$mutter_pid" Xwayland)
    if [ -z "$xwayland" ]; then
        echo "FAIL: mutter started no Xwayland" >&2
        cat "$KB_E2E_DIR/mutter.log" >&2
        exit 1
    fi
    local -a argv
    mapfile -d '' -t argv <"/proc/$xwayland/cmdline"
    local i
    for ((i = 1; i < ${#argv[@]}; i++)); do
        case ${argv[i]} in
        :*) export DISPLAY=${argv[i]} ;;
        -auth) export XAUTHORITY=${argv[i + 1]} ;;
        esac
    done
    KB_E2E_X=$DISPLAY
    kb_log "mutter on $WAYLAND_DISPLAY, Xwayland on $DISPLAY, scratch folder $KB_E2E_DIR"
    if ! kb_wait_for 20 kb_wm_running; then
        echo "FAIL: mutter does not manage its Xwayland windows" >&2
        cat "$KB_E2E_DIR/mutter.log" >&2
        exit 1
    fi
}

# The desktop programs' session bus (xfwm4 and its panel reach xfconf through it; mutter wants
# one too), started with the private environment so that the settings daemons it starts read
# and write only the scratch folder. The bar is never given it.
KB_E2E_DESKTOP_BUS=
kb_desktop_bus() {
    [ -n "$KB_E2E_DESKTOP_BUS" ] && return 0
    command -v dbus-daemon >/dev/null || { echo "FAIL: dbus-daemon is not installed" >&2; return 1; }
    local address=$KB_E2E_DIR/bus-address
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" \
        >"$KB_E2E_DIR/dbus.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    if ! kb_wait_file "$address" 10; then
        echo "FAIL: the session bus for the desktop programs did not start" >&2
        return 1
    fi
    KB_E2E_DESKTOP_BUS=$(head -n 1 "$address")
}

# kb_tray_host: a notification area for the program's icon. icewm has its own. Under xfwm4 an
# xfce4-panel holding only its systray plugin, at the bottom of the screen, on the desktop
# bus; the bar stays off that bus, as under icewm, so its icon docks through XEmbed. Under
# mutter none. Fails, saying why on stderr, when no tray can run.
kb_tray_host() {
    case ${KB_E2E_WM:-icewm} in
    icewm) return 0 ;;
    mutter) kb_log "no tray host: GNOME shows none without an extension"; return 1 ;;
    esac
    command -v xfce4-panel >/dev/null || { kb_log "no tray host: xfce4-panel is not installed"; return 1; }
    local channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$channel"
    cat >"$channel/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="1"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=$KB_E2E_DESKTOP_BUS xfce4-panel --sm-client-disable \
        >"$KB_E2E_DIR/xfce4-panel.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    if ! kb_wait_for 20 kb_tray_owned; then
        kb_log "no tray host: xfce4-panel took no notification area (see below)"
        cat "$KB_E2E_DIR/xfce4-panel.log" >&2
        return 1
    fi
}

# Someone owns the notification-area selection of screen 0.
kb_tray_owned() { "$KB_BUILD/tests/kb_selection_owner" _NET_SYSTEM_TRAY_S0 >/dev/null 2>&1; }

# The window manager has announced itself on the root window.
kb_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

kb_store_file() { echo "$XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf"; }
kb_store_set() { "$KB_STORE_TOOL" - set "$@"; }
kb_store_get() { "$KB_STORE_TOOL" - get "$@"; }

# shellcheck disable=SC2120 # the scripts may pass the program's arguments
kb_start_bar() {
    (cd "$KB_E2E_DIR/cwd" && exec "$KB_BIN" "$@") >>"$KB_E2E_DIR/kestrelbar.log" 2>&1 &
    KB_BAR_PID=$!
    KB_E2E_PIDS+=("$KB_BAR_PID")
}

kb_stop_bar() {
    [ -n "$KB_BAR_PID" ] || return 0
    kill "$KB_BAR_PID" 2>/dev/null
    kb_wait_for 5 bash -c "! kill -0 $KB_BAR_PID" || kill -9 "$KB_BAR_PID" 2>/dev/null
    wait "$KB_BAR_PID" 2>/dev/null
    KB_BAR_PID=
}

# Starts the bar and puts its window in `bar` once it maps; empty, and failure, when it does not
# map within 15 s. Variables set before the call reach the bar.
kb_start_bar_shown() {
    kb_start_bar
    bar=$(kb_wait_window Form1 15)
}

# The same, for a script that has nothing to test without the bar: when it does not map, the
# failed check NAME ("the bar maps") ends the script.
kb_start_bar_or_stop() {
    kb_start_bar_shown && return 0
    kb_check "${1:-the bar maps}" false
    kb_finish
}

kb_gone() { ! kill -0 "$1" 2>/dev/null; }

# Ends the bar with SIGTERM; fails when it does not end within five seconds.
kb_term_bar() {
    kill -TERM "$KB_BAR_PID" 2>/dev/null
    kb_wait_for 5 kb_gone "$KB_BAR_PID" || { kill -9 "$KB_BAR_PID" 2>/dev/null; return 1; }
    wait "$KB_BAR_PID" 2>/dev/null
    KB_BAR_PID=
}

# Exit through the menu button of the bar `bar`, answered Yes; it saves the bar's place and
# page. Fails when the bar has not ended SECONDS (5) after the answer.
kb_exit_bar() {
    local bx by question
    read -r bx by <<<"$(kb_window_pos "$bar")"
    xdotool mousemove $((bx + 10)) $((by + 10)) click 1
    kb_wait_menu 5 >/dev/null || return 1
    xdotool key x
    question=$(kb_wait_titled Kestrel 5) || return 1
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    kb_wait_for 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $question ]"
    xdotool key Return
    kb_wait_for "${1:-5}" kb_gone "$KB_BAR_PID" || return 1
    wait "$KB_BAR_PID" 2>/dev/null
    KB_BAR_PID=
}

# No store and an empty log: the start of a case that brings a store of its own.
kb_fresh_store() {
    rm -rf "$XDG_CONFIG_HOME/Kestrelbar"
    mkdir -p "$XDG_CONFIG_HOME/Kestrelbar"
    : >"$KB_E2E_DIR/kestrelbar.log"
}

# The bar's log holds exactly one line matching TEXT (a grep pattern).
kb_said_once() { [ "$(grep -c -- "$1" "$KB_E2E_DIR/kestrelbar.log")" = 1 ]; }

# shellcheck disable=SC2034 # KB_RUN_STATUS and KB_RUN_MS are for the scripts
kb_run_again() {
    local log=${1:-$KB_E2E_DIR/kestrelbar.log} started
    started=$(date +%s%N)
    (cd "$KB_E2E_DIR/cwd" && timeout 10 "$KB_BIN") >>"$log" 2>&1
    KB_RUN_STATUS=$?
    KB_RUN_MS=$((($(date +%s%N) - started) / 1000000))
}

kb_window_role() {
    xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/^WM_WINDOW_ROLE(STRING) = "\(.*\)"$/\1/p'
}

# Prints the ids of the program's windows (class kestrelbar) with the given role.
kb_find_windows() {
    local role=$1 wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar$' 2>/dev/null); do
        [ "$(kb_window_role "$wid")" = "$role" ] && echo "$wid"
    done
}

# Prints the program's top-level popups: mapped, override-redirect, no role, straight on the
# root window (the tray icon, also override-redirect, sits inside the tray instead).
kb_find_menus() {
    local wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar$' 2>/dev/null); do
        [ -z "$(kb_window_role "$wid")" ] || continue
        xwininfo -id "$wid" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xwininfo -children -id "$wid" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)' &&
            echo "$wid"
    done
}

# Prints the ids of the program's windows whose title is exactly TITLE.
kb_find_titled() {
    local title=$1 wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$title" ] && echo "$wid"
    done
}

kb_wait_first() { # kb_wait_first SECONDS WHAT CMD...: print the first line CMD gives, once it gives one
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit)) found
    while :; do
        found=$("$@" | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        if [ "$SECONDS" -ge "$end" ]; then
            kb_log "no $what after ${limit}s"
            return 1
        fi
        sleep 0.05
    done
}

kb_wait_window() { kb_wait_first "${2:-10}" "mapped window with role $1" kb_find_windows "$1"; }
kb_wait_titled() { kb_wait_first "${2:-10}" "mapped window titled '$1'" kb_find_titled "$1"; }
kb_wait_menu() { kb_wait_first "${1:-10}" "open popup menu" kb_find_menus; }

kb_window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
kb_wait_gone() { kb_wait_for "${2:-10}" kb_window_gone "$1"; }

kb_click_in() { # kb_click_in WID X Y
    local wx wy
    read -r wx wy <<<"$(kb_window_pos "$1")"
    [ -n "$wx" ] && [ -n "$wy" ] || return 1
    # No --sync: it stalls for seconds when the pointer is already there, and the server
    # handles the move before the click anyway.
    xdotool mousemove $((wx + $2)) $((wy + $3)) click 1
}

kb_window_pos() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

kb_window_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'
}

kb_pixel() { # kb_pixel X Y
    if [ "${KB_E2E_WM:-icewm}" = mutter ]; then
        kb_window_pixel "$1" "$2"
        return
    fi
    import -silent -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | kb_txt_colour
}

kb_txt_colour() { sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F | head -n 1; }

# Under a compositing manager the root window's contents can be stale: read the pixel from
# the topmost managed window that covers it.
kb_window_pixel() { # kb_window_pixel X Y
    local wid wx wy ww wh
    for wid in $(kb_stacking | tac); do
        read -r wx wy <<<"$(kb_window_pos "$wid")"
        read -r ww wh <<<"$(kb_window_size "$wid")"
        if [ "$1" -lt "$wx" ] || [ "$1" -ge $((wx + ww)) ] || [ "$2" -lt "$wy" ] ||
            [ "$2" -ge $((wy + wh)) ]; then
            continue
        fi
        import -silent -window "$wid" -crop "1x1+$(($1 - wx))+$(($2 - wy))" -depth 8 txt:- \
            2>/dev/null | kb_txt_colour
        return
    done
}

kb_stacking() {
    # xfwm4 leaves the property off the root window until it stacks a second client.
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/^[^#]*#//p' | tr ',' '\n' |
        sed 's/ //g; /^$/d' | while read -r hex; do printf '%d\n' "$hex"; done
}

# kb_above A B: window A stands above window B (a panel, a dock, may stay above both).
kb_above() {
    local order
    order=$(kb_stacking | grep -nxE "$1|$2" | tr '\n' ' ')
    [[ $order =~ ^[0-9]+:$2\ [0-9]+:$1\ $ ]]
}

# kb_open_terminal GEOMETRY: an xterm there, whose window is in `term` once it maps (empty
# when none maps within 10 s).
kb_open_terminal() {
    xterm -geometry "$1" >/dev/null 2>&1 &
    KB_E2E_PIDS+=($!)
    term=
    kb_wait_for 10 bash -c "xdotool search --onlyvisible --class xterm" &&
        term=$(xdotool search --onlyvisible --class xterm | head -n 1)
}

# kb_cover [WINDOW]: the terminal `term` activated and raised until it stands above WINDOW,
# or without one until it is in front of every ordinary window.
kb_cover() {
    xdotool windowactivate --sync "$term" >/dev/null 2>&1
    xdotool windowraise "$term"
    if [ -n "${1:-}" ]; then
        kb_wait_for 5 kb_above "$term" "$1"
    else
        kb_wait_for 5 kb_is_top "$term"
    fi
}

# kb_need TOOL...: ends the script with one line when a tool it needs is not installed.
kb_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
}

# Panels (dock windows, such as the xfce4-panel of kb_tray_host) stay above every ordinary
# window; the topmost of the others is what a user sees in front.
kb_is_dock() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DOCK; }
kb_is_top() {
    local wid top=
    for wid in $(kb_stacking); do kb_is_dock "$wid" || top=$wid; done
    [ "$top" = "$1" ]
}

kb_wm_state() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE(ATOM) = //p' |
        tr ',' '\n' | sed 's/ //g; /^$/d'
}

kb_mark_script() { # kb_mark_script FILE MARK: an executable that leaves MARK when it runs
    printf '#!/bin/sh\ntouch %q\n' "$2" >"$1"
    chmod +x "$1"
}

kb_wait_file() { kb_wait_for "${2:-10}" test -s "$1"; }

kb_lxqt_panel_conf() {
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'EOF'
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Top
panelSize=32
iconSize=22
background-color=#c0c8d0
opacity=100

[statusnotifier]
type=statusnotifier
alignment=Right
EOF
}

kb_bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

kb_drag_to() {
    local x=$1 y=$2 out=$KB_E2E_DIR/drag.out drag=$KB_BUILD/tests/kb_drag_source
    shift 2
    [ -x "$drag" ] || { echo "FAIL: no drag source at $drag" >&2; return 1; }
    : >"$out"
    "$drag" 600 400 "$@" >"$out" 2>>"$KB_E2E_DIR/drag.log" &
    local pid=$!
    KB_E2E_PIDS+=("$pid")
    local src
    src=$(kb_wait_first 10 "drag source" xdotool search --onlyvisible --pid "$pid") || return 1
    local sx sy
    read -r sx sy <<<"$(kb_window_pos "$src")"
    xdotool mousemove $((sx + 60)) $((sy + 30)) mousedown 1
    local i
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + 60 + (x - sx - 60) * i / 8)) $((sy + 30 + (y - sy - 30) * i / 8))
        sleep 0.05
    done
    xdotool mousemove "$x" "$y"
    sleep 0.2
    xdotool mousemove $((x + 1)) "$y"
    sleep 0.2
    xdotool mouseup 1
    kb_wait_for "${KB_DRAG_WAIT:-5}" test -s "$out"
    cat "$out"
    kill "$pid" 2>/dev/null
}

kb_check() { # kb_check NAME CMD...
    local name=$1
    shift
    if "$@"; then
        echo "PASS: $name"
        KB_E2E_PASSED=$((KB_E2E_PASSED + 1))
    else
        echo "FAIL: $name"
        KB_E2E_FAILED=$((KB_E2E_FAILED + 1))
    fi
}

kb_finish() {
    echo "$KB_E2E_PASSED passed, $KB_E2E_FAILED failed${KB_E2E_X:+ (under ${KB_E2E_WM:-icewm})}"
    if [ "$KB_E2E_FAILED" -gt 0 ]; then
        if [ -n "$KB_E2E_X" ] && [ -d "$KB_BUILD" ]; then
            local shot
            shot=$KB_BUILD/e2e-$(basename "$0" .sh)-${KB_E2E_WM:-icewm}.png
            import -silent -window root "$shot" 2>/dev/null && echo "screen at the end: $shot"
        fi
        if [ -n "${KB_E2E_DIR:-}" ] && [ -s "$KB_E2E_DIR/kestrelbar.log" ]; then
            echo "--- kestrelbar.log"
            cat "$KB_E2E_DIR/kestrelbar.log"
        fi
    fi
    [ "$KB_E2E_FAILED" -eq 0 ] && exit 0
    exit 1
}
