#!/usr/bin/env bash
# Figures for the Windows build under Wine (not a pass/fail test). Start-up, the starts of each
# program interleaved so that they share the machine's load: start to splash mapped and start
# to bar mapped, against the yardstick window with one line of text (bench/empty_qt_window,
# built with the same Qt and started from the same folder with the package's DLLs). Then idle
# CPU and wake-ups over IDLE_SECONDS at the default polling, of the bar's process and of the
# Wine server that carries its timers and messages. scripts/bench runs it beside the Linux
# figures.
#   KB_WIN_BUILD   the Windows build folder with the package (default build-windows/)
#   KB_BUILD       a Linux build with the helper tests/kb_map_timer (default build/)
#   KB_BENCH_RUNS  starts of each program (5); IDLE_SECONDS (60)
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
KB_WIN_BUILD=${KB_WIN_BUILD:-$KB_E2E_ROOT/build-windows}
idle=${IDLE_SECONDS:-60}
runs=${KB_BENCH_RUNS:-5}
zip=$(find "$KB_WIN_BUILD" -maxdepth 1 -name 'kestrelbar-*-windows.zip' | head -n 1)
[ -n "$zip" ] || { echo "FAIL: no zip in $KB_WIN_BUILD" >&2; exit 1; }
yardstick=$KB_WIN_BUILD/bench/empty_qt_window.exe
[ -f "$yardstick" ] || { echo "FAIL: no $yardstick" >&2; exit 1; }
timer=$KB_BUILD/tests/kb_map_timer
[ -x "$timer" ] || { echo "FAIL: no $timer (a Linux build)" >&2; exit 1; }
unset KB_QT_WINDOWS_PREFIX
kb_wine_start
# kb_wine_start's last process: the prefix's server.
server=${KB_E2E_PIDS[-1]}
mkdir -p "$KB_E2E_DIR/zip"
(cd "$KB_E2E_DIR/zip" && cmake -E tar xf "$zip")
folder=$KB_E2E_DIR/zip/Kestrelbar
program=$folder/kestrelbar.exe
cp "$yardstick" "$folder/"

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# map WINDOW PROGRAM [ARGS...]: the milliseconds from the start until the window maps ("*" the
# program's first window, "@400x20" its first of that size)
map() {
    local out
    out=$(cd "$KB_E2E_DIR" && "$timer" "$1" 0 "$KB_WINE" "${@:2}" 2>>"$KB_E2E_DIR/wine.log") ||
        return 1
    # The window manager and Wine's server finish with the program that just ended.
    sleep 0.3
    [[ $out =~ map_ms=([0-9.]+) ]] && echo "${BASH_REMATCH[1]}"
}

# Wine's first start of a program in a new prefix does work of its own once.
map '*' "$program" >/dev/null || { echo "FAIL: the splash did not map" >&2; exit 1; }
splash=() bar=() floor=()
for _ in $(seq "$runs"); do
    ms=$(map '*' "$program") || { echo "FAIL: the splash did not map" >&2; exit 1; }
    splash+=("$ms")
    ms=$(map '@400x20' "$program") || { echo "FAIL: the bar did not map" >&2; exit 1; }
    bar+=("$ms")
    ms=$(map '*' "$folder/empty_qt_window.exe" --text) || {
        echo "FAIL: the yardstick did not map" >&2
        exit 1
    }
    floor+=("$ms")
done
s=$(median "${splash[@]}") b=$(median "${bar[@]}") f=$(median "${floor[@]}")
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", a - b}'; }
echo "Wine, start to splash mapped ($runs starts each): median $s ms; the window with one line" \
    "of text $f ms; difference $(difference "$s" "$f") ms (goal <= 40 ms)"
echo "Wine, start to bar mapped: median $b ms, $(difference "$b" "$f") ms after the window" \
    "with text, $(difference "$b" "$s") ms after the splash"

bar_up() {
    local wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar\.exe$' 2>/dev/null); do
        [ "$(kb_window_size "$wid")" = "400 20" ] && return 0
    done
    return 1
}
kb_wine_spawn "$program"
kb_wait_for 30 bar_up || { echo "FAIL: the bar did not come up" >&2; exit 1; }
sleep 2
echo "Wine, resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$KB_WINE_PID"/status)"

ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
# Wake-ups: the times the process's threads went to sleep and were woken again.
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
hz=$(getconf CLK_TCK)
b0=$(ticks "$KB_WINE_PID") s0=$(ticks "$server") w0=$(wakes "$KB_WINE_PID") v0=$(wakes "$server")
sleep "$idle"
b1=$(ticks "$KB_WINE_PID") s1=$(ticks "$server") w1=$(wakes "$KB_WINE_PID") v1=$(wakes "$server")
percent() { awk -v d="$1" -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.3f %% of one core (%d ticks)", 100 * d / hz / s, d}'; }
per_second() { awk -v n="$1" -v s="$idle" 'BEGIN {printf "%.1f", n / s}'; }
echo "Wine, idle over ${idle} s: bar $(percent $((b1 - b0))), $(per_second $((w1 - w0))) wake-ups/s;" \
    "Wine server $(percent $((s1 - s0))), $(per_second $((v1 - v0))) wake-ups/s"
