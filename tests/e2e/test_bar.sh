#!/usr/bin/env bash
# The bar on a real X server with a real window manager: where it maps, what it shows, what a
# click starts, dragging, and raising it through the menu's Show without losing its window.
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1280x800

scripts=$KB_E2E_DIR/scripts
mkdir -p "$scripts"
marker=$KB_E2E_DIR/marker
odd_marker=$KB_E2E_DIR/odd-marker

# A launched program notes its working directory and its arguments.
cat >"$scripts/note.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$PWD" "\$#" > '$marker'
EOF
# A name a shell would take apart: spaces, quotes, a command substitution, a semicolon and a
# leading dash. Started as that file only, it leaves its marker and nothing else.
odd_name="-x \$(touch PWNED) it's \"q\"; touch PWNED2.sh"
cat >"$scripts/$odd_name" <<EOF
#!/bin/sh
printf '%s\n' "\$0" > '$odd_marker'
EOF
chmod +x "$scripts/note.sh" "$scripts/$odd_name"

# Stored before the start: position 100, 200 pixels (in twips), page 2 and its buttons.
kb_store_set Settings 窓X 1500 Settings 窓Y 3000 Settings DefPage 2 \
    Page2 BtnColor1 255 Page2 BtnColor2 65280 Page2 BtnColor5 -2147483633 \
    Page1 BtnColor1 16711680 \
    Page2 AppName3 "Note" Page2 AppPath3 "$scripts/note.sh" \
    Page2 AppPath4 "$scripts/$odd_name"

kb_start_bar_or_stop
kb_check "the bar maps" true
kb_check "at the stored position (1500, 3000 twips)" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "400 x 20 pixels" [ "$(kb_window_size "$bar")" = "400 20" ]
kb_check "kept off the taskbar" bash -c "xprop -id $bar _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"

# Button i (0-based) covers x = 24 + 8i .. 32 + 8i, y = 4 .. 16 of the bar.
button_x() { echo $((100 + 24 + 8 * $1 + 4)); }
button_y=210
first_frame() { [ "$(kb_pixel "$(button_x 0)" "$button_y")" = FF0000 ]; }
kb_wait_for 5 first_frame
kb_check "button 1 shows page 2's red" [ "$(kb_pixel "$(button_x 0)" $button_y)" = FF0000 ]
kb_check "button 2 shows page 2's green" [ "$(kb_pixel "$(button_x 1)" $button_y)" = 00FF00 ]
kb_check "the page button is red" [ "$(kb_pixel $((100 + 352)) $button_y)" = FF0000 ]
face=$(kb_pixel "$(button_x 2)" $button_y)
kb_check "unset and button-face colours match" [ "$(kb_pixel "$(button_x 4)" $button_y)" = "$face" ]

click_at() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }

click_at "$(button_x 2)" $button_y
if kb_wait_file "$marker"; then
    kb_check "a click starts the stored program" true
    kb_check "in the program's current directory, with no arguments" \
        [ "$(cat "$marker")" = "$(printf '%s\n' "$KB_E2E_DIR/cwd" 0)" ]
else
    kb_check "a click starts the stored program" false
fi

click_at "$(button_x 3)" $button_y
if kb_wait_file "$odd_marker"; then
    kb_check "a name full of shell characters starts that file" \
        [ "$(cat "$odd_marker")" = "$scripts/$odd_name" ]
else
    kb_check "a name full of shell characters starts that file" false
fi
sleep 0.3
kb_check "and nothing else" bash -c "! find '$KB_E2E_DIR' -name 'PWNED*' | grep -q ."

click_at "$(button_x 7)" $button_y # no path: nothing happens, the bar stays
sleep 0.3
kb_check "a button without a path leaves the bar running" kill -0 "$KB_BAR_PID"

# Left-drag on the background (between the menu button and button 1) moves the bar.
xdotool mousemove 120 210 sleep 0.1 mousedown 1 sleep 0.1
for step in 1 2 3 4 5; do xdotool mousemove $((120 + 10 * step)) $((210 + 6 * step)) sleep 0.05; done
xdotool mouseup 1
at_150_230() { [ "$(kb_window_pos "$bar")" = "150 230" ]; }
kb_wait_for 5 at_150_230
kb_check "a left drag on the background moves the bar" [ "$(kb_window_pos "$bar")" = "150 230" ]
xdotool mousemove 170 240 sleep 0.1 mousedown 3 mousemove 250 300 sleep 0.1 mouseup 3
sleep 0.3
kb_check "a right drag does not" [ "$(kb_window_pos "$bar")" = "150 230" ]

# Another window on top of the bar; the menu's first item, Show, brings the bar to the front.
not_top() { ! kb_is_top "$bar"; }
xterm_pid=
if command -v xterm >/dev/null; then
    # Over the right half of the bar, clear of its menu button.
    xterm -geometry 40x10+350+180 -e sleep 60 &
    xterm_pid=$!
    KB_E2E_PIDS+=("$xterm_pid")
    kb_wait_for 10 bash -c "xdotool search --pid $xterm_pid | grep -q ." &&
        kb_wait_for 5 bash -c "xprop -root _NET_CLIENT_LIST_STACKING | grep -q ','"
    kb_check "another window covers the bar" kb_wait_for 5 not_top
fi

# The menu button opens the menu; Down selects its first item, Show, and Return runs it.
show_from_menu() {
    local menu
    xdotool mousemove $((150 + 10)) $((230 + 10)) sleep 0.1 click 1
    menu=$(kb_wait_menu 5) || return 1
    xdotool key Down key Return
    kb_wait_gone "$menu" 5
}
state_has_above() { kb_wm_state "$bar" | grep -qx _NET_WM_STATE_ABOVE; }
state_not_above() { ! state_has_above; }

kb_check "the menu opens and closes on Show" show_from_menu
kb_check "Show raises the bar above the other window" kb_wait_for 5 kb_is_top "$bar"
kb_check "without keeping it always on top (FormTopMost missing)" state_not_above
kb_check "the bar keeps its window" [ "$(kb_wait_window Form1 2)" = "$bar" ]

# Written by another process while the bar runs: seen at the next read.
kb_store_set Settings FormTopMost 1
kb_check "the menu opens and closes on Show again" show_from_menu
kb_check "with FormTopMost 1 the bar stays always on top" kb_wait_for 5 state_has_above
kb_check "still the same window after SetTopMost" [ "$(kb_wait_window Form1 2)" = "$bar" ]
kb_check "still at its place" [ "$(kb_window_pos "$bar")" = "150 230" ]

kb_store_set Settings FormTopMost 0
kb_check "the menu opens and closes on Show a third time" show_from_menu
kb_check "with FormTopMost 0 it leaves the always-on-top layer" kb_wait_for 5 state_not_above
kb_check "and stays in front" kb_wait_for 5 kb_is_top "$bar"
kb_check "and keeps its window" [ "$(kb_wait_window Form1 2)" = "$bar" ]

kb_finish
