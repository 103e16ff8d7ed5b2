#!/usr/bin/env bash
# Where the bar stands when it first maps: at 0, 0 on a first run (no position stored) and at
# a stored place, whatever the window manager (a manager places a window that asks for no
# place itself: xfwm4 in the middle of the screen, mutter at 38, 0).
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1280x800

# start_and_check NAME EXPECTED: start the bar on the store as it is, check where it maps.
start_and_check() {
    local name=$1 expected=$2 bar
    kb_start_bar
    if ! bar=$(kb_wait_window Form1 15); then
        kb_check "$name: the bar maps" false
        return
    fi
    kb_check "$name: the bar at $expected (found $(kb_window_pos "$bar"))" \
        [ "$(kb_window_pos "$bar")" = "$expected" ]
    kb_stop_bar
}

start_and_check "first run, nothing stored" "0 0"
kb_store_set Settings 窓X 0 Settings 窓Y 0
start_and_check "0, 0 stored" "0 0"
kb_store_set Settings 窓X 13200 Settings 窓Y 11700
start_and_check "the bottom-right corner stored" "880 780"
kb_store_set Settings 窓X 7500 Settings 窓Y 15
start_and_check "an inner place stored" "500 1"

kb_finish
