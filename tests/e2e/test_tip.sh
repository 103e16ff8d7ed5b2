#!/usr/bin/env bash
# Hovering a configured launch button maps the tip window just below the pointer while the
# window that had the focus keeps it, even when that is the bar itself; the tip's run button
# starts the item and closes the tip.
# KB_SHOT_TIP=FILE keeps a screenshot of the open tip.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

# The item: a script that leaves a mark when it runs.
ran=$KB_E2E_DIR/ran
kb_mark_script "$KB_E2E_DIR/item.sh" "$ran"
# 1500 twips = 100 pixels.
kb_store_set Page1 AppName1 Marker Page1 AppPath1 "$KB_E2E_DIR/item.sh" \
    Page1 Comment1 "leaves a mark" Settings 窓X 1500 Settings 窓Y 1500

xterm -geometry 80x20+300+300 -title kb-focus-keeper >"$KB_E2E_DIR/xterm.log" 2>&1 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
keeper=$(kb_wait_first 10 "xterm window" xdotool search --onlyvisible --pid "$xterm_pid")
kb_check "the xterm maps" [ -n "$keeper" ]

kb_start_bar_or_stop
kb_check "the bar maps" true

# The focus goes back to the terminal before the pointer comes to the bar.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xdotool windowactivate --sync "$keeper" >/dev/null 2>&1 || xdotool windowfocus --sync "$keeper"
kb_check "the terminal has the focus" kb_wait_for 5 is_active "$keeper"

read -r bx by <<<"$(kb_window_pos "$bar")"
px=$((bx + 28)) py=$((by + 10)) # over launch button 1 (index 0)
# From the background between the menu button and button 1 onto the button.
xdotool mousemove "$((px - 6))" "$py" mousemove "$px" "$py"

if ! tip=$(kb_wait_window frmTTP 5); then
    kb_check "a tip over the button" false
    kb_finish
fi
kb_check "a tip over the button" true
[ -n "${KB_SHOT_TIP:-}" ] && import -silent -window root "$KB_SHOT_TIP"
tip_pos=$(kb_window_pos "$tip")
kb_check "the tip 3 pixels left of and 1 below the pointer (at $tip_pos)" \
    [ "$tip_pos" = "$((px - 3)) $((py + 1))" ]
# A focus change would follow the map at once; a short look is enough to see none comes.
sleep 0.3
kb_check "the terminal keeps the focus" is_active "$keeper"
kb_check "the tip is off the taskbar" bash -c "xprop -id $tip _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
kb_check "the tip is off pagers and task switchers" bash -c "xprop -id $tip _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_PAGER"
# Every name the window carries is empty (Qt would give it the program's).
names_of() { xprop -id "$1" WM_NAME _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= //p'; }
kb_check "the tip has no caption for window lists ($(names_of "$tip" | tr '\n' ' '))" \
    bash -c "! xprop -id $tip WM_NAME _NET_WM_NAME | grep -q '= \".'"
kb_check "the tip is not topmost" bash -c "! xprop -id $tip _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

# The run button: client (48, 124), 89 x 21, inside a 2-pixel frame.
read -r tx ty <<<"$tip_pos"
xdotool mousemove "$((tx + 2 + 48 + 44))" "$((ty + 2 + 124 + 10))" click 1
kb_check "the run button starts the item" kb_wait_for 10 test -e "$ran"
no_tip() { [ -z "$(kb_find_windows frmTTP)" ]; }
kb_check "and closes the tip" kb_wait_for 10 no_tip

# The bar itself active, as after the hotkey: hovering still leaves the focus where it is, so
# that the tip's Alt+R cannot run the item by accident. (Enter there is the bar's own: it
# clicks the launch button the keyboard is on.)
rm -f "$ran"
xdotool mousemove "$((px - 6))" "$((py + 60))"
xdotool keydown ctrl+m
kb_check "the hotkey makes the bar the active window" kb_wait_for 5 is_active "$bar"
xdotool keyup ctrl+m
xdotool mousemove "$((px - 6))" "$py" sleep 0.2 mousemove "$px" "$py"
if tip=$(kb_wait_window frmTTP 5); then
    sleep 0.3
    kb_check "over the active bar the tip opens without the focus" is_active "$bar"
    xdotool key alt+r
    sleep 0.3
    kb_check "and Alt+R runs nothing" [ ! -e "$ran" ]
    # A click is what lets the tip take the focus, as any window does.
    read -r tx ty <<<"$(kb_window_pos "$tip")"
    xdotool mousemove "$((tx + 2 + 100))" "$((ty + 2 + 70))" click 1
    kb_check "a click in the tip makes it active" kb_wait_for 5 is_active "$tip"
else
    kb_check "a tip over the button of the active bar" false
fi

kb_finish
