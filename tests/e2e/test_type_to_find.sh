#!/usr/bin/env bash
# Type to find, from the X keyboard: after the hotkey, text typed on the bar (kana too, and in
# another form than the stored name) turns the bar to the page of the button whose name holds
# it, opens that button's tip and shows the text in a line above the bar; Enter runs the item.
# A text that finds nothing shows in red and moves nothing; Escape ends the search and hands
# the keyboard back to the window that had it.
# KB_SHOT_SEARCH=FILE keeps a screenshot of the search with its tip.
# KB_E2E_XWAYLAND=1 runs it all on a GNOME Wayland session's Xwayland (mutter, headless).
source "$(dirname "$0")/lib.sh"
if [ -n "${KB_E2E_XWAYLAND:-}" ]; then
    # The window manager is mutter, which composites: pixels are read from the windows.
    export KB_E2E_WM=mutter QT_QPA_PLATFORM=xcb
    kb_mutter_start
else
    kb_e2e_start
fi

# Button 5 of page 3, red, holds a half-width name; button 1 of page 1 another item.
ran=$KB_E2E_DIR/ran
kb_mark_script "$KB_E2E_DIR/editor.sh" "$ran"
kb_store_set Settings 窓X 3000 Settings 窓Y 3000 Settings DefPage 1 \
    Page1 AppName1 Paint Page1 AppPath1 /bin/true \
    Page3 AppName5 "ﾃｷｽﾄｴﾃﾞｨﾀ" Page3 AppPath5 "$KB_E2E_DIR/editor.sh" Page3 BtnColor5 255

kb_open_terminal 80x20+300+400
keeper=$term
kb_check "the xterm maps" [ -n "$keeper" ]

kb_start_bar_or_stop
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xdotool windowactivate --sync "$keeper" >/dev/null 2>&1 || xdotool windowfocus --sync "$keeper"
kb_check "the terminal has the focus" kb_wait_for 5 is_active "$keeper"
xdotool mousemove 1000 700 # the pointer well away: no hover tip
xdotool keydown ctrl+m
kb_check "the hotkey gives the bar the keyboard" kb_wait_for 5 is_active "$bar"
xdotool keyup ctrl+m

read -r bx by <<<"$(kb_window_pos "$bar")"
button5_red() { [ "$(kb_pixel $((bx + 24 + 8 * 4 + 4)) $((by + 10)))" = FF0000 ]; }
page1() { ! button5_red; }
kb_check "page 1 shows first" page1

# Hiragana for a name stored in half-width katakana. xdotool types a character the keymap
# lacks by binding it to a spare key first; a client reading the key before it has seen the new
# binding gets no text, so these go slowly.
xdotool type --delay 200 "えでぃ"
if tip=$(kb_wait_window frmTTP 5); then
    kb_check "typing opens the found button's tip" true
    read -r tx ty <<<"$(kb_window_pos "$tip")"
    kb_check "below button 5 ($tx $ty)" [ "$tx $ty" = "$((bx + 24 + 8 * 4)) $((by + 4 + 13 + 1))" ]
else
    kb_check "typing opens the found button's tip" false
fi
kb_check "the bar turns to page 3: button 5 red" kb_wait_for 5 button5_red
if line=$(kb_wait_window SearchLine 5); then
    read -r _ ly <<<"$(kb_window_pos "$line")"
    kb_check "the typed text shows in a line above the bar" [ "$ly" -lt "$by" ]
else
    kb_check "the typed text shows in a line above the bar" false
fi
sleep 0.3
kb_check "the bar keeps the keyboard" is_active "$bar"
[ -n "${KB_SHOT_SEARCH:-}" ] && import -silent -window root -crop 420x220+180+160 "$KB_SHOT_SEARCH"

xdotool key Return
kb_check "Enter runs the found item" kb_wait_for 10 test -e "$ran"
no_line() { [ -z "$(kb_find_windows SearchLine)" ]; }
kb_check "and ends the search" kb_wait_for 5 no_line

# Red: some of the line's pixels are much redder than anything else in it.
red_in() {
    import -silent -window "$1" -depth 8 txt:- 2>/dev/null |
        awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 < 80 && $5 < 80 {found = 1} END {exit !found}'
}
rm -f "$ran"
xdotool type --delay 30 "qzx"
if line=$(kb_wait_window SearchLine 5); then
    kb_check "a text no name holds shows in red" kb_wait_for 5 red_in "$line"
else
    kb_check "a text no name holds shows in its line" false
fi
kb_check "and the bar stays on page 3" button5_red
xdotool key Return
sleep 0.3
kb_check "Enter then runs nothing" [ ! -e "$ran" ]

xdotool key Escape
kb_check "Escape ends the search" kb_wait_for 5 no_line
kb_check "and hands the keyboard back to the terminal" kb_wait_for 5 is_active "$keeper"

kb_finish
