#!/usr/bin/env bash
# A session that does not answer, under Xvfb: a session bus whose daemon was stopped, and
# displays that are not there. The bar neither hangs nor ignores SIGTERM, and each fault is
# said in one line.
source "$(dirname "$0")/lib.sh"
kb_e2e_start
# A notification area, so that "nothing said" means nothing about the icon either.
kb_tray_host || kb_log "no tray host: the bar will say so, and the checks of silence fail"

# --- A session bus whose daemon was stopped: it takes the connection and then says nothing.
# The start waited for it without end and took no SIGTERM.
kb_fresh_store
kb_session_bus stopped
bus_pid=${KB_E2E_PIDS[-1]}
kill -STOP "$bus_pid"
child_env=$KB_E2E_DIR/child-bus
cat >"$KB_E2E_DIR/bus.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$DBUS_SESSION_BUS_ADDRESS" >'$child_env'
EOF
chmod +x "$KB_E2E_DIR/bus.sh"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 Page1 AppName1 bus Page1 AppPath1 "$KB_E2E_DIR/bus.sh"
start=$SECONDS
kb_start_bar_shown
kb_check "stopped bus: the bar comes up (it never did)" [ -n "$bar" ]
kb_check "stopped bus: within 5 s" [ $((SECONDS - start)) -le 5 ]
kb_check "stopped bus: said once" kb_said_once "does not answer within"
kb_click_in "$bar" 28 10
kb_check "stopped bus: a program started from the bar gets the user's bus address" \
    kb_wait_for 5 grep -qxF "$DBUS_SESSION_BUS_ADDRESS" "$child_env"
kb_check "stopped bus: SIGTERM ends the bar" kb_term_bar
kb_start_bar
sleep 0.3 # within the wait for the bus
kill -TERM "$KB_BAR_PID"
kb_check "stopped bus: SIGTERM in the middle of the start ends it within 2 s" \
    kb_wait_for 2 kb_gone "$KB_BAR_PID"
kill -9 "$KB_BAR_PID" 2>/dev/null
kill -CONT "$bus_pid"
unset DBUS_SESSION_BUS_ADDRESS

# --- Displays that do not answer.
out=$(DISPLAY=:399 "$KB_BIN" 2>&1)
status=$?
kb_check "DISPLAY=:399: status 1 (it was 134)" [ "$status" = 1 ]
kb_check "DISPLAY=:399: one line says why" [ "$out" = "kestrelbar: cannot connect to display :399" ]
out=$(env -u DISPLAY WAYLAND_DISPLAY=kb-bogus "$KB_BIN" 2>&1)
status=$?
kb_check "a bogus WAYLAND_DISPLAY alone: status 1" [ "$status" = 1 ]
kb_check "a bogus WAYLAND_DISPLAY alone: one line says why" \
    [ "$out" = "kestrelbar: cannot connect to display kb-bogus" ]
out=$(env -u DISPLAY "$KB_BIN" 2>&1)
kb_check "no display at all: status 1, as before" [ $? = 1 ]

kb_finish
