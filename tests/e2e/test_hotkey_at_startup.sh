#!/usr/bin/env bash
# Ctrl+M held through the start-up: the hotkey raises the bar while it is still hidden, so the
# bar's first map comes from that raise. With FormTopMost missing it must end in front but not
# always on top: a window raised afterwards covers it. With FormTopMost 1 it stays on top.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

has_above() { kb_wm_state "$1" | grep -qx _NET_WM_STATE_ABOVE; }
not_above() { ! has_above "$1"; }
xterm -geometry 80x10+0+0 -e sleep 60 >"$KB_E2E_DIR/xterm.log" 2>&1 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
xterm=$(kb_wait_first 10 "xterm window" xdotool search --onlyvisible --pid "$xterm_pid")
kb_check "the xterm maps" [ -n "$xterm" ]

kb_store_set Settings 窓X 1500 Settings 窓Y 1500 # under the xterm
xdotool keydown ctrl+m
kb_start_bar
bar=$(kb_wait_window Form1 15)
kb_check "the held hotkey brings the bar up" [ -n "$bar" ]
kb_check "in front of the xterm" kb_wait_for 5 kb_is_top "$bar"
sleep 0.5 # the combination stays held for several more ticks
xdotool keyup ctrl+m
kb_check "not always on top" not_above "$bar"

xdotool windowactivate --sync "$xterm" windowraise "$xterm" >/dev/null 2>&1
kb_check "a window raised afterwards covers the bar" kb_wait_for 5 kb_is_top "$xterm"
sleep 0.5
kb_check "and stays over it" kb_is_top "$xterm"

# The same with FormTopMost 1: the state is sent once the window is managed, and kept.
kb_stop_bar
kb_store_set Settings FormTopMost 1
xdotool keydown ctrl+m
kb_start_bar
bar=$(kb_wait_window Form1 15)
kb_check "FormTopMost 1: the held hotkey brings the bar up" [ -n "$bar" ]
kb_check "always on top" kb_wait_for 5 has_above "$bar"
xdotool keyup ctrl+m
xdotool windowactivate --sync "$xterm" windowraise "$xterm" >/dev/null 2>&1
sleep 0.5
kb_check "a window raised afterwards stays below it" kb_is_top "$bar"

kb_finish
