#!/usr/bin/env bash
# Enter in the program's windows, with real keys: the push button that has the keyboard takes
# it (the tip's close button, the page switcher's, the settings dialog's and the colour
# picker's cancel buttons), elsewhere the default button; and the settings dialog opened from
# the bar's keys leaves the bar in its layer at OK when "always on top" is unticked there.
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1024x768

# The item: a script that leaves a mark when it runs.
ran=$KB_E2E_DIR/ran
kb_mark_script "$KB_E2E_DIR/item.sh" "$ran"
# Page 2's button 1 is red: the bar shows it only once page 2 is chosen.
kb_store_set Page1 AppName1 Marker Page1 AppPath1 "$KB_E2E_DIR/item.sh" \
    Page2 BtnColor1 255 Settings FormTopMost 1 Settings 窓X 1500 Settings 窓Y 1500

kb_start_bar_or_stop
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
on_top() { kb_wm_state "$bar" | grep -qx _NET_WM_STATE_ABOVE; }
# The keyboard onto a push button without pressing it: the button goes down under the
# pointer, which leaves it before going up.
keyboard_on() { # keyboard_on WID X Y
    local wx wy
    read -r wx wy <<<"$(kb_window_pos "$1")"
    xdotool mousemove $((wx + $2)) $((wy + $3)) mousedown 1
    xdotool mousemove $((wx + $2)) $((wy + $3 + 40)) mouseup 1
}
# The bar called up by the hotkey, its keyboard on launch button 1, then KEYS.
bar_keys() {
    xdotool keydown ctrl+m
    kb_wait_for 5 is_active "$bar"
    xdotool keyup ctrl+m
    xdotool key --delay 50 "$@"
}
read -r bx by <<<"$(kb_window_pos "$bar")"

# --- The tip, keyboard on 閉じる: Enter closes it and runs nothing.
xdotool mousemove "$((bx + 22))" "$((by + 10))" mousemove "$((bx + 28))" "$((by + 10))"
if tip=$(kb_wait_window frmTTP 5); then
    # 閉じる: client (212, 124), 69 x 21, inside a 2-pixel frame.
    keyboard_on "$tip" 248 136
    kb_wait_for 5 is_active "$tip"
    xdotool key Return
    kb_check "tip: Enter on 閉じる closes the tip" kb_wait_gone "$tip" 5
    sleep 0.3
    kb_check "tip: and runs nothing" [ ! -e "$ran" ]
else
    kb_check "a tip over button 1" false
fi
xdotool mousemove "$((bx + 200))" "$((by + 200))"

# --- The page switcher from the bar's keys, keyboard on キャンセル: page 1 stays.
bar_keys Left Left Left Return
if form5=$(kb_wait_window Form5 5); then
    xdotool key Right # page 2 on the scroll bar
    keyboard_on "$form5" 266 230
    xdotool key Return
    kb_check "page switcher: Enter on キャンセル closes it" kb_wait_gone "$form5" 5
    sleep 0.3
    kb_check "page switcher: and the bar still shows page 1" \
        [ "$(kb_pixel $((bx + 28)) $((by + 10)))" != FF0000 ]
    kb_check "page switcher: the keyboard is back on the bar" kb_wait_for 5 is_active "$bar"
else
    kb_check "the page button opens the page switcher" false
fi

# --- The settings dialog from the bar's keys: untick 常に手前で表示, OK.
kb_check "the bar is always on top" kb_wait_for 5 on_top
bar_keys Left Left Return
if form3=$(kb_wait_window Form3 5); then
    kb_click_in "$form3" 280 326 # 常に手前で表示
    kb_click_in "$form3" 308 354 # OK
    kb_check "settings: OK closes the dialog" kb_wait_gone "$form3" 5
    kb_check "settings: FormTopMost stored as 0" \
        kb_wait_for 5 bash -c "[ \"\$(\"$KB_STORE_TOOL\" - get Settings FormTopMost)\" = 0 ]"
    sleep 0.5
    kb_check "settings: the bar stays always on top after OK" on_top
else
    kb_check "the settings button opens the dialog" false
fi

# --- The settings dialog and its colour picker, keyboard on キャンセル.
bar_keys Left Left Return
if form3=$(kb_wait_window Form3 5); then
    kb_click_in "$form3" 110 306 # the colour sample
    if form4=$(kb_wait_window Form4 5); then
        keyboard_on "$form4" 430 294
        xdotool key Return
        kb_check "colour picker: Enter on キャンセル closes it" kb_wait_gone "$form4" 5
    else
        kb_check "the colour sample opens the picker" false
    fi
    keyboard_on "$form3" 416 354
    xdotool key Return
    kb_check "settings: Enter on キャンセル closes the dialog" kb_wait_gone "$form3" 5
else
    kb_check "the settings button opens the dialog again" false
fi

kb_finish
