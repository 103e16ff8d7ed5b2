#!/usr/bin/env bash
# The settings dialog end to end: the real program under Xvfb and icewm, driven by xdotool.
# Opens the dialog from the bar's settings button, gives button 3 a name, a path and a palette
# colour, presses OK and answers the save question, then checks the four keys in the store
# and the new colour on the bar in a screenshot.
set -uo pipefail

: "${KB_BIN:?KB_BIN must name the built kestrelbar}"
failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for 10 test -s "$work/display" || {
    fail "Xvfb started"
    exit 1
}
export DISPLAY=":$(head -1 "$work/display")"
icewm >"$work/icewm.log" 2>&1 &
pids+=($!)
sleep 1

export XDG_CONFIG_HOME=$work/config
store=$XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf
"$KB_BIN" >"$work/kestrelbar.log" 2>&1 &
app=$!
pids+=($app)

window_named() { xdotool search --all --pid "$app" --name "^$1\$" 2>/dev/null | head -1; }
bar_mapped() {
    bar=$(xdotool search --onlyvisible --pid "$app" --name '^Kestrelbar$' 2>/dev/null | head -1)
    [ -n "$bar" ]
}
visible_named() { xdotool search --onlyvisible --pid "$app" --name "^$1\$" >/dev/null 2>&1; }
# gone WINDOW: the window has been destroyed or unmapped.
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# click_in WINDOW X Y: a left click at X, Y inside the window's client area.
click_in() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
    sleep 0.2
}

if wait_for 15 bar_mapped; then pass "the bar maps"; else
    fail "the bar maps"
    cat "$work/kestrelbar.log"
    exit 1
fi
sleep 0.5

# The settings button covers 360..391, 4..17 of the bar.
click_in "$bar" 370 10
if wait_for 10 visible_named "Kestrelbar の設定"; then pass "the settings button opens the dialog"; else
    fail "the settings button opens the dialog"
    exit 1
fi
form3=$(window_named "Kestrelbar の設定")
xdotool windowactivate --sync "$form3" 2>/dev/null
# Layout in pixels at 15 twips to the pixel: the up arrow of the button selector, the name
# and path boxes of the editor, the colour sample, OK.
click_in "$form3" 240 22
click_in "$form3" 240 22
click_in "$form3" 60 105
xdotool type --delay 20 "Editor"
click_in "$form3" 60 149
xdotool type --delay 20 "/usr/bin/env"
click_in "$form3" 110 306
if wait_for 10 visible_named "色選択"; then pass "the colour sample opens the colour picker"; else
    fail "the colour sample opens the colour picker"
fi
picker=$(window_named "色選択")
# The last red swatch, level 250: column 0, row 9.
[ -n "$picker" ] && click_in "$picker" 30 266
if [ -n "$picker" ] && wait_for 5 gone "$picker"; then pass "a swatch click closes the picker"; else
    fail "a swatch click closes the picker"
fi

click_in "$form3" 300 354
# The editor holds edits, so OK asks whether to save them; Yes is the default button.
if wait_for 10 visible_named "Kestrel"; then
    pass "OK asks to save the edits"
    question=$(window_named "Kestrel")
    xdotool windowactivate --sync "$question" 2>/dev/null
    xdotool key Return
else
    fail "OK asks to save the edits"
fi
if wait_for 10 gone "$form3"; then pass "OK closes the dialog"; else
    fail "OK closes the dialog"
fi

# stored KEY: the value of KEY in section Page1 of the store.
stored() {
    awk -v key="$1" '/^\[/ { in_page = ($0 == "[Page1]") } in_page && index($0, key "=") == 1 {
        print substr($0, length(key) + 2) }' "$store"
}
expect_key() {
    local actual
    actual=$(stored "$1")
    if [ "$actual" = "$2" ] && grep -q "^$1=" "$store"; then pass "stored $1=$2"; else
        fail "stored $1: expected '$2', found '$actual'"
    fi
}
expect_key AppName3 "Editor"
expect_key AppPath3 "/usr/bin/env"
expect_key Comment3 ""
expect_key BtnColor3 "250"

# Button 3 (index 2) spans pixels 40..48 of the bar; its middle shows the colour.
sleep 0.5
import -window root "$work/shot.png"
eval "$(xdotool getwindowgeometry --shell "$bar")"
pixel=$(convert "$work/shot.png" -crop "1x1+$((X + 44))+$((Y + 10))" -depth 8 txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1)
if [ "$pixel" = "#FA0000" ]; then pass "the bar shows button 3 in red 250"; else
    fail "the bar shows button 3 in red 250 (found $pixel)"
    cp "$work/shot.png" "${KB_BUILD:-/tmp}/test_settings_failure.png" 2>/dev/null
fi

[ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
[ "$failures" -eq 0 ]
