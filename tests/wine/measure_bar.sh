#!/usr/bin/env bash
# Figures for the Windows build under Wine (not a pass/fail test), for scripts/bench: start to
# splash mapped and to bar mapped over five starts of the zip's folder, interleaved with five
# starts of the yardstick (empty_qt_window.exe --text: a window with one QLabel, built with the
# same Qt and started from the same folder), medians; then idle CPU over IDLE_SECONDS (60) at
# the default polling, of the bar's process and of the Wine server that carries its timers and
# messages. The Linux build's figures come from scripts/bench on the same machine.
#   KB_WIN_BUILD  the Windows build folder with the package (default build-windows/)
#   KB_WINE_RUNS  starts of each (5)
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
KB_WIN_BUILD=${KB_WIN_BUILD:-$KB_E2E_ROOT/build-windows}
idle=${IDLE_SECONDS:-60}
runs=${KB_WINE_RUNS:-5}
zip=$(find "$KB_WIN_BUILD" -maxdepth 1 -name 'kestrelbar-*-windows.zip' | head -n 1)
[ -n "$zip" ] || { echo "FAIL: no zip in $KB_WIN_BUILD" >&2; exit 1; }
[ -f "$KB_WIN_BUILD/empty_qt_window.exe" ] || { echo "FAIL: no empty_qt_window.exe" >&2; exit 1; }
unset KB_QT_WINDOWS_PREFIX
kb_wine_start
# kb_wine_start's last process: the prefix's server.
server=${KB_E2E_PIDS[-1]}
mkdir -p "$KB_E2E_DIR/zip"
(cd "$KB_E2E_DIR/zip" && cmake -E tar xf "$zip")
program=$KB_E2E_DIR/zip/Kestrelbar/kestrelbar.exe
yardstick=$KB_E2E_DIR/zip/Kestrelbar/empty_qt_window.exe
cp "$KB_WIN_BUILD/empty_qt_window.exe" "$yardstick"
mapped() { # mapped CLASS [SIZE]: a visible window of the program, of that size if given
    local wid
    for wid in $(xdotool search --onlyvisible --class "^$1\.exe\$" 2>/dev/null); do
        [ -z "${2:-}" ] || [ "$(kb_window_size "$wid")" = "$2" ] && return 0
    done
    return 1
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
stop() { kill "$KB_WINE_PID"; kb_wait_for 5 bash -c "! kill -0 $KB_WINE_PID"; }

splash=() bar=() label=()
for run in $(seq "$runs"); do
    started=$(date +%s%N)
    kb_wine_spawn "$yardstick" --text
    kb_wait_for 30 mapped empty_qt_window
    label+=("$(ms_since "$started")")
    stop
    started=$(date +%s%N)
    kb_wine_spawn "$program"
    kb_wait_for 30 mapped kestrelbar
    splash+=("$(ms_since "$started")")
    kb_wait_for 30 mapped kestrelbar "400 20"
    bar+=("$(ms_since "$started")")
    [ "$run" -lt "$runs" ] && stop
done
echo "Wine, start to first window mapped (median of $runs, interleaved): kestrelbar.exe's" \
    "splash $(median "${splash[@]}") ms; the QLabel-only program $(median "${label[@]}") ms" \
    "(goal: the splash <= that + 40 ms)"
echo "Wine, start to bar mapped: $(median "${bar[@]}") ms (the splash's 200 ms included)"
sleep 2
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$KB_WINE_PID"/status)"

ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
hz=$(getconf CLK_TCK)
b0=$(ticks "$KB_WINE_PID") s0=$(ticks "$server")
sleep "$idle"
b1=$(ticks "$KB_WINE_PID") s1=$(ticks "$server")
percent() { awk -v d="$1" -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.3f %% of one core (%d ticks)", 100 * d / hz / s, d}'; }
echo "idle CPU over ${idle} s: bar $(percent $((b1 - b0))), Wine server $(percent $((s1 - s0)))"
