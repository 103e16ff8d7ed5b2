#!/usr/bin/env bash
# Type to find on the Windows build under Wine, on Xvfb with icewm: after the hotkey, katakana
# typed as text (a Japanese input's characters, not keys of the layout) turn the bar to the page
# of the button whose half-width name holds them, open its tip and show the text above the bar
# until the pause ends it; Enter runs the item through the shell; Latin letters turn back;
# Escape ends the search.
#   KB_WIN_BUILD          the Windows build folder (default build-windows/ of this checkout)
#   KB_QT_WINDOWS_PREFIX  the Qt for Windows it was built with
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
KB_WIN_BUILD=${KB_WIN_BUILD:-$KB_E2E_ROOT/build-windows}
program=$KB_WIN_BUILD/kestrelbar.exe
[ -f "$program" ] || { echo "FAIL: no $program (scripts/build-windows)" >&2; exit 1; }
: "${KB_QT_WINDOWS_PREFIX:?KB_QT_WINDOWS_PREFIX names the Qt for Windows}"
kb_wine_start 1024x768

store='HKCU\Software\VB and VBA Program Settings\Kestrelbar'
work=$KB_E2E_DIR/work
mkdir -p "$work"
# The bar at 100, 200; button 5 of page 3, red, holds the half-width name and opens notepad (a
# program of Wine's own, which starts quickly and shows whether it ran).
{
    printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
    printf '[%s\\Settings]\r\n"窓X"="1500"\r\n"窓Y"="3000"\r\n"DefPage"="1"\r\n\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}"
    printf '[%s\\Page1]\r\n"AppName1"="Paint"\r\n"AppPath1"="notepad.exe"\r\n\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}"
    printf '[%s\\Page3]\r\n"AppName5"="ﾃｷｽﾄｴﾃﾞｨﾀ"\r\n"AppPath5"="notepad.exe"\r\n"BtnColor5"="255"\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}"
} | iconv -f UTF-8 -t UTF-16LE >"$work/store.reg"
kb_check "the store is seeded in the registry" \
    kb_wine regedit /S "$(kb_wine_winpath "$work/store.reg")"

wine_windows() { xdotool search --onlyvisible --class '^kestrelbar\.exe$' 2>/dev/null; }
find_sized() { # find_sized "W H" [TITLE]
    local wid
    for wid in $(wine_windows); do
        [ "$(kb_window_size "$wid")" = "$1" ] || continue
        [ -z "${2:-}" ] || [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$2" ] || continue
        echo "$wid"
        return 0
    done
    return 1
}
# The search's line: the program's one window that is neither the bar nor the tip.
find_line() {
    local wid
    for wid in $(wine_windows); do
        [ "$wid" = "$bar" ] && continue
        read -r _ h <<<"$(kb_window_size "$wid")"
        [ "$h" -lt 40 ] && { echo "$wid"; return 0; }
    done
    return 1
}
kb_wine_spawn "$program"
bar_pid=$KB_WINE_PID
if ! bar=$(kb_wait_first 30 "bar window" find_sized "400 20" Kestrelbar); then
    kb_check "the bar comes up" false
    kb_finish
fi
kb_check "the bar comes up" true
read -r bx by <<<"$(kb_window_pos "$bar")"
button5_red() { [ "$(kb_pixel $((bx + 24 + 8 * 4 + 4)) $((by + 10)))" = FF0000 ]; }
bar_in_front() { [ "$(kb_pixel $((bx + 352)) $((by + 10)))" = FF0000 ]; }
bar_covered() { ! bar_in_front; }
page1() { ! button5_red; }
kb_check "page 1 shows first" kb_wait_for 5 page1

# Wine reports keys to GetAsyncKeyState only while one of its windows has the X focus: the
# window in front is notepad, focused by a click.
kb_wine_spawn notepad
if ! notepad=$(kb_wait_first 20 "notepad window" xdotool search --onlyvisible --class '^notepad\.exe$'); then
    kb_check "notepad starts" false
    kb_finish
fi
xdotool windowmove "$notepad" 0 0 windowsize "$notepad" 700 400
window_is() { [ "$(kb_window_pos "$1")" = "$2" ]; }
kb_wait_for 5 window_is "$notepad" "0 0"
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# A click that comes while notepad is still settling can be lost: click until it has the focus.
# (Raised first: the notepad Enter starts stands over it.)
focus_by_click() {
    xdotool windowraise "$1" 2>/dev/null
    kb_click_in "$1" "$2" "$3" && kb_wait_for 2 is_active "$1"
}
kb_check "notepad has the keyboard" kb_wait_for 10 focus_by_click "$notepad" 300 300
kb_check "notepad covers the bar" kb_wait_for 5 bar_covered
xdotool keydown ctrl+m
kb_check "Ctrl+M brings the bar in front" kb_wait_for 5 bar_in_front
xdotool keyup ctrl+m
# On Windows the hotkey hands the bar the keyboard (SetForegroundWindow); under Wine with icewm
# the X focus stays where it was, and a click on the bar's background starts the caption drag,
# after which Wine passes no keys on. The X focus is handed over as a window manager would.
give_bar_keyboard() { xdotool windowfocus --sync "$bar" 2>/dev/null && kb_wait_for 2 is_active "$bar"; }
kb_check "the bar gets the keyboard" kb_wait_for 10 give_bar_keyboard

tip_open() { find_sized "290 152" >/dev/null; }
line_above() {
    local line y
    line=$(find_line) || return 1
    read -r _ y <<<"$(kb_window_pos "$line")"
    [ "$y" -lt "$by" ]
}

# Characters no key of the layout gives, as a Japanese input hands them over: xdotool binds
# each to a spare key as it goes, and Wine reads the whole keyboard again at every change of a
# binding, slowly and too late for some keys. Each of these, full-width and some voiced, finds
# the half-width name on its own, whichever of them arrive and however far apart.
xdotool type --delay 250 "エディタ"
kb_check "the bar turns to page 3: button 5 red" kb_wait_for 10 button5_red
if tip=$(kb_wait_first 10 "tip window" find_sized "290 152"); then
    read -r tx ty <<<"$(kb_window_pos "$tip")"
    kb_check "the found button's tip opens below it ($tx $ty)" \
        [ "$tx $ty" = "$((bx + 24 + 8 * 4)) $((by + 4 + 13 + 1))" ]
else
    kb_check "the found button's tip opens below it" false
fi
kb_check "the bar keeps the keyboard" is_active "$bar"
kb_check "the typed text shows in a line above the bar" kb_wait_for 5 line_above
# Once the pause has ended the text (by then Wine has read the keyboard again), Enter runs the
# button the search found, as its tip's run.
no_line() { ! find_line >/dev/null; }
kb_check "the pause ends the text" kb_wait_for 15 no_line
kb_check "the tip stays" tip_open
notepads() { xdotool search --onlyvisible --class '^notepad\.exe$' 2>/dev/null | wc -l; }
before=$(notepads)
another_notepad() { [ "$(notepads)" -gt "$before" ]; }
xdotool key Return
kb_check "Enter runs the found item through the shell" kb_wait_for 30 another_notepad
no_tip() { ! tip_open; }
kb_check "and closes the tip" kb_wait_for 5 no_tip

# Latin letters from the keyboard turn back to page 1; Escape ends the search.
kb_check "notepad has the keyboard again" kb_wait_for 10 focus_by_click "$notepad" 300 300
xdotool keydown ctrl+m
kb_wait_for 5 bar_in_front
xdotool keyup ctrl+m
kb_check "the bar has the keyboard again" kb_wait_for 10 give_bar_keyboard
xdotool type --delay 100 "pai"
kb_check "typing Latin letters turns to page 1" kb_wait_for 10 page1
kb_check "and opens the found button's tip" kb_wait_for 10 tip_open
kb_check "the line shows again" kb_wait_for 5 line_above
xdotool key Escape
kb_check "Escape ends the search" kb_wait_for 5 no_line
# Wine moves the X focus on a click only, so the keyboard handed back to notepad through
# SetForegroundWindow shows on Windows alone.
kb_check "the bar still runs" kill -0 "$bar_pid"

kb_finish
