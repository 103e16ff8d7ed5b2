#!/usr/bin/env bash
# The settings dialog end to end: the real program under Xvfb and icewm, driven by xdotool.
# Opens the dialog from the bar's settings button, gives button 3 a name, a path and a palette
# colour, presses OK and answers the save question, then checks the four keys in the store
# and the new colour on the bar in a screenshot.
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1024x768

kb_start_bar_or_stop
kb_check "the bar maps" true

# The settings button covers 360..391, 4..17 of the bar.
kb_click_in "$bar" 370 10
if ! form3=$(kb_wait_window Form3); then
    kb_check "the settings button opens the dialog" false
    kb_finish
fi
kb_check "the settings button opens the dialog" true
kb_check "the dialog is titled 'Kestrelbar の設定'" \
    [ "$(xdotool getwindowname "$form3")" = "Kestrelbar の設定" ]
xdotool windowactivate --sync "$form3" >/dev/null 2>&1
kb_check "the dialog has the focus" kb_wait_for 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $form3 ]"

# Layout in pixels at 15 twips to the pixel: the up arrow of the button selector, the name
# and path boxes of the editor, the colour sample, OK. X delivers the clicks and keys in the
# order sent, so each lands after the one before has been handled.
kb_click_in "$form3" 240 22
kb_click_in "$form3" 240 22
kb_click_in "$form3" 60 105
xdotool type --delay 20 "Editor"
kb_click_in "$form3" 60 149
xdotool type --delay 20 "/usr/bin/env"
kb_click_in "$form3" 110 306
if picker=$(kb_wait_window Form4); then
    kb_check "the colour sample opens the colour picker" true
    kb_check "the picker is titled '色選択'" [ "$(xdotool getwindowname "$picker")" = "色選択" ]
    # The last red swatch, level 250: column 0, row 9.
    kb_click_in "$picker" 30 266
    kb_check "a swatch click closes the picker" kb_wait_gone "$picker" 5
else
    kb_check "the colour sample opens the colour picker" false
    kb_check "a swatch click closes the picker" false
fi

kb_click_in "$form3" 300 354
# The editor holds edits, so OK asks whether to save them; Yes is the default button.
if question=$(kb_wait_titled Kestrel); then
    kb_check "OK asks to save the edits" true
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    kb_wait_for 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $question ]"
    xdotool key Return
    kb_check "Return answers the question" kb_wait_gone "$question"
else
    kb_check "OK asks to save the edits" false
fi
kb_check "OK closes the dialog" kb_wait_gone "$form3"

# expect_key KEY VALUE: KEY is in section Page1 of the store and holds VALUE.
expect_key() {
    local actual
    if actual=$(kb_store_get Page1 "$1"); then
        kb_check "stored $1=$2" [ "$actual" = "$2" ]
    else
        kb_check "stored $1=$2 (the key is missing)" false
    fi
}
expect_key AppName3 "Editor"
expect_key AppPath3 "/usr/bin/env"
expect_key Comment3 ""
expect_key BtnColor3 "250"

# Button 3 (index 2) spans pixels 40..48 of the bar; its middle shows the colour once the
# bar has repainted.
read -r bx by <<<"$(kb_window_pos "$bar")"
button3_red() { [ "$(kb_pixel $((bx + 44)) $((by + 10)))" = FA0000 ]; }
kb_wait_for 5 button3_red
kb_check "the bar shows button 3 in red 250 (found $(kb_pixel $((bx + 44)) $((by + 10))))" button3_red

kb_finish
