#!/usr/bin/env bash
# The program on hostile session buses, under Xvfb: stand-ins that take the connection and then
# stall at each step of the login and greeting, on a socket path, an abstract socket and tcp;
# and callers of the tray item's menu that ask for far more than a menu of seven entries holds,
# alone and two hundred at once. The start decides within its deadline and says so in one
# line, SIGTERM ends it at any moment, and the item keeps answering.
source "$(dirname "$0")/lib.sh"
kb_need dbus-daemon /usr/bin/python3
kb_e2e_start
here=$(dirname "$0")
log=$KB_E2E_DIR/kestrelbar.log
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# stand_in KIND STALL: a bus stand-in (stand_in_bus.py) whose address the bar is given.
stand_in() {
    local address=$KB_E2E_DIR/stand-in.address
    stand_in_count=$KB_E2E_DIR/stand-in.count
    rm -f "$address" "$stand_in_count"
    /usr/bin/python3 "$here/stand_in_bus.py" "$1" "$2" "$address" "$stand_in_count" \
        2>>"$KB_E2E_DIR/stand-in.log" &
    stand_in_pid=$!
    KB_E2E_PIDS+=("$stand_in_pid")
    kb_wait_file "$address" 10 || return 1
    DBUS_SESSION_BUS_ADDRESS=$(cat "$address")
    export DBUS_SESSION_BUS_ADDRESS
}
stop_stand_in() {
    kill "$stand_in_pid" 2>/dev/null
    wait "$stand_in_pid" 2>/dev/null
    unset DBUS_SESSION_BUS_ADDRESS
}
# connections OP N: the stand-in's open connections compare so with N (test's -ge, -eq...).
connections() { test "$(cat "$stand_in_count" 2>/dev/null)" "$1" "$2"; }

# --- Buses that take the connection and stall before the Hello reply, or answer it just
# within the start's deadline (600 ms) and then nothing more: each is a bus that does not
# answer, decided within that deadline and said in one line.
bar_maps() { kb_wait_window Form1 15 >/dev/null; }
for case in "path:$KB_E2E_DIR/bus-1 hello" "path:$KB_E2E_DIR/bus-2 late-login" \
    "path:$KB_E2E_DIR/bus-3 dribble" "path:$KB_E2E_DIR/bus-4 late-hello" \
    "abstract:kb-e2e-$$ hello" "tcp login" "tcp hello"; do
    read -r kind stall <<<"$case"
    name="${kind%%:*} bus stalling at $stall"
    stand_in "$kind" "$stall"
    : >"$log"
    started=$(now_ms)
    kb_start_bar
    kb_wait_for 10 grep -q "does not answer within" "$log"
    decided=$(($(now_ms) - started))
    kb_log "$name: decided $decided ms after the start"
    kb_check "$name: the bar comes up (it never did)" bar_maps
    kb_check "$name: decided within 3 s" [ "$decided" -le 3000 ]
    kb_check "$name: said once" kb_said_once "does not answer within"
    kb_check "$name: SIGTERM ends the bar" kb_term_bar
    stop_stand_in
done

# SIGTERM while the start waits for the bus, in the program and in the child that follows tcp:
# both end, and the stand-in is left with no connection.
for kind in "path:$KB_E2E_DIR/bus-5" tcp; do
    stand_in "$kind" login
    kb_start_bar
    kb_wait_for 5 connections -ge 1
    kill -TERM "$KB_BAR_PID"
    kb_check "${kind%%:*} bus: SIGTERM in the middle of the wait ends the start within 2 s" \
        kb_wait_for 2 kb_gone "$KB_BAR_PID"
    kb_check "${kind%%:*} bus: and nothing of it stays connected" kb_wait_for 2 connections -eq 0
    kill -9 "$KB_BAR_PID" 2>/dev/null
    stop_stand_in
done

# --- Tray item menu calls, on a private bus with a watcher that reports a host.
kb_session_bus menu
ready=$KB_E2E_DIR/watcher-ready
/usr/bin/python3 "$here/sni_watcher.py" "$ready" 2>"$KB_E2E_DIR/watcher.log" &
KB_E2E_PIDS+=($!)
kb_wait_for 10 test -e "$ready"
: >"$log"
kb_start_bar
kb_wait_window Form1 15 >/dev/null
if kb_wait_for 10 kb_sni_item; then
    read -r service path <<<"$(kb_sni_item)"
    menu_path=$(kb_sni_item_get Menu | sed -n 's/.*object path "\(.*\)"$/\1/p')
    calls() { /usr/bin/python3 "$here/menu_calls.py" "$service" "$menu_path" "$@"; }
    out=$(calls layout)
    kb_log "GetLayout of the whole menu: $out"
    kb_check "menu: the layout is answered" [ "${out%% *}" = reply ]
    out=$(calls group 100000 1000)
    kb_log "GetGroupProperties of 100,000 ids x 1,000 names: $out"
    kb_check "menu: 100,000 ids x 1,000 names are refused (741 ms with the bar frozen)" \
        [ "${out% *}" = "error org.freedesktop.DBus.Error.InvalidArgs" ]
    out=$(calls group 256 64)
    kb_log "GetGroupProperties of 256 ids x 64 names, the largest call answered: $out"
    kb_check "menu: the largest call is answered" [ "${out%% *}" = reply ]
    out=$(calls burst 200 200000)
    kb_log "200 concurrent AboutToShowGroup of 200,000 ids: $out"
    kb_check "menu: 200 concurrent calls of 200,000 ids are each refused" \
        [ "$out" = "error org.freedesktop.DBus.Error.InvalidArgs=200" ]
    out=$(calls layout)
    kb_log "GetLayout after the burst: $out"
    kb_check "menu: the item still answers after the burst (it never did again)" \
        [ "${out%% *}" = reply ]
    kb_check "menu: no complaint about socket notifiers" \
        bash -c "! grep -q 'Socket notifiers' '$log'"
else
    kb_check "menu: the item is registered with the watcher" false
fi
kb_check "menu: SIGTERM ends the bar" kb_term_bar

kb_finish
