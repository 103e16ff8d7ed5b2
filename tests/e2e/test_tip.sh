#!/usr/bin/env bash
# Hovering a configured launch button maps the tip window just below the pointer while the
# window that had the focus keeps it; the tip's run button starts the item and closes the tip.
# Needs KB_BIN (the built program); runs its own Xvfb and icewm on KB_DISPLAY (default :15).
set -euo pipefail

: "${KB_BIN:?KB_BIN names the built kestrelbar}"
display=${KB_DISPLAY:-:15}
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${KB_SHOT:-}" ] && DISPLAY=$display import -window root "$KB_SHOT" 2>/dev/null || true
    exit 1
}
# waits up to ~5 s for a command to succeed
wait_for() {
    for _ in $(seq 50); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The visible window of a process with a role (xdotool has no search by role).
find_role() { # find_role PID ROLE
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        if xprop -id "$w" WM_WINDOW_ROLE 2>/dev/null | grep -q "= \"$2\"\$"; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for xdpyinfo || fail "Xvfb did not start on $display"
export HOME=$work XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Kestrelbar"
icewm >/dev/null 2>&1 &
pids+=($!)
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "icewm did not start"

# The item: a script that leaves a mark when it runs.
cat >"$work/item.sh" <<SCRIPT
#!/bin/sh
touch "$work/ran"
SCRIPT
chmod +x "$work/item.sh"
# Keys outside [A-Za-z0-9_.-] are stored escaped: 窓X is %U7A93X. 1500 twips = 100 pixels.
cat >"$XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf" <<CONF
[Page1]
AppName1=Marker
AppPath1=$work/item.sh
Comment1=leaves a mark

[Settings]
%U7A93X=1500
%U7A93Y=1500
CONF

xterm -geometry 80x20+300+300 -title kb-focus-keeper &
pids+=($!)
wait_for xdotool search --sync --name kb-focus-keeper || fail "xterm did not map"
keeper=$(xdotool search --name kb-focus-keeper | head -1)

"$KB_BIN" &
pids+=($!)
kb=$!
wait_for find_role "$kb" Form1 || fail "the bar did not map"
bar=$(find_role "$kb" Form1)

# The focus goes back to the terminal before the pointer comes to the bar.
xdotool windowactivate --sync "$keeper" 2>/dev/null || xdotool windowfocus --sync "$keeper"
wait_for test "$(xdotool getactivewindow)" = "$keeper" || fail "the terminal did not get the focus"

eval "$(xdotool getwindowgeometry --shell "$bar")" # X, Y of the bar
px=$((X + 28)) py=$((Y + 10))                       # over launch button 1 (index 0)
xdotool mousemove "$((px - 6))" "$py"
sleep 0.2
xdotool mousemove "$px" "$py"

wait_for find_role "$kb" frmTTP || fail "no tip over the button"
tip=$(find_role "$kb" frmTTP)
[ -n "${KB_SHOT_TIP:-}" ] && { sleep 0.3; import -window root "$KB_SHOT_TIP"; }
eval "$(xdotool getwindowgeometry --shell "$tip")"
[ "$X" -eq $((px - 3)) ] && [ "$Y" -eq $((py + 1)) ] ||
    fail "tip at $X,$Y, expected $((px - 3)),$((py + 1))"
sleep 0.3
active=$(xdotool getactivewindow)
[ "$active" = "$keeper" ] || fail "the tip took the focus (active window $active, not $keeper)"
xprop -id "$tip" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the tip is on the taskbar"
if xprop -id "$tip" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then fail "the tip is topmost"; fi

# The run button: client (48, 124), 89 x 21, inside a 2-pixel frame.
xdotool mousemove "$((X + 2 + 48 + 44))" "$((Y + 2 + 124 + 10))" click 1
wait_for test -e "$work/ran" || fail "the run button did not start the item"
gone() { ! find_role "$kb" frmTTP; }
wait_for gone || fail "the tip stayed open"
echo "PASS: test_tip"
