#!/usr/bin/env bash
# Figures for the Windows build under Wine (not a pass/fail test): start to bar mapped over five
# starts of the zip's folder, then idle CPU over IDLE_SECONDS (60) at the default polling, of
# the bar's process and of the Wine server that carries its timers and messages. The Linux
# build's figures come from tests/e2e/measure_startup.sh on the same machine.
#   KB_WIN_BUILD  the Windows build folder with the package (default build-windows/)
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
KB_WIN_BUILD=${KB_WIN_BUILD:-$KB_E2E_ROOT/build-windows}
idle=${IDLE_SECONDS:-60}
zip=$(find "$KB_WIN_BUILD" -maxdepth 1 -name 'kestrelbar-*-windows.zip' | head -n 1)
[ -n "$zip" ] || { echo "FAIL: no zip in $KB_WIN_BUILD" >&2; exit 1; }
unset KB_QT_WINDOWS_PREFIX
kb_wine_start
# kb_wine_start's last process: the prefix's server.
server=${KB_E2E_PIDS[-1]}
mkdir -p "$KB_E2E_DIR/zip"
(cd "$KB_E2E_DIR/zip" && cmake -E tar xf "$zip")
program=$KB_E2E_DIR/zip/Kestrelbar/kestrelbar.exe
bar_up() {
    local wid
    for wid in $(xdotool search --onlyvisible --class '^kestrelbar\.exe$' 2>/dev/null); do
        [ "$(kb_window_size "$wid")" = "400 20" ] && return 0
    done
    return 1
}

for run in 1 2 3 4 5; do
    started=$(date +%s%N)
    kb_wine_spawn "$program"
    kb_wait_for 30 bar_up
    echo "run $run: bar mapped $((($(date +%s%N) - started) / 1000000)) ms"
    [ "$run" -lt 5 ] && { kill "$KB_WINE_PID"; kb_wait_for 5 bash -c "! kill -0 $KB_WINE_PID"; }
done
sleep 2
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$KB_WINE_PID"/status)"

ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
hz=$(getconf CLK_TCK)
b0=$(ticks "$KB_WINE_PID") s0=$(ticks "$server")
sleep "$idle"
b1=$(ticks "$KB_WINE_PID") s1=$(ticks "$server")
percent() { awk -v d="$1" -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.3f %% of one core (%d ticks)", 100 * d / hz / s, d}'; }
echo "idle CPU over ${idle} s: bar $(percent $((b1 - b0))), Wine server $(percent $((s1 - s0)))"
