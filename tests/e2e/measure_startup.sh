#!/usr/bin/env bash
# Figures for the start-up and the hotkey (not a pass/fail test): start to splash mapped, start
# to bar mapped, idle CPU over IDLE_SECONDS (60) at the default polling, hotkey latency from
# key-down to the bar raised, resident memory after start.
source "$(dirname "$0")/lib.sh"
kb_e2e_start
watch=$KB_BUILD/tests/kb_xwatch
idle=${IDLE_SECONDS:-60}

for run in 1 2 3 4 5; do
    out=$("$watch" start Form2 Form1 -- "$KB_BIN")
    pid=$(head -n 1 <<<"$out")
    KB_E2E_PIDS+=("$pid")
    echo "run $run: splash mapped $(awk '/^Form2/ {print $2}' <<<"$out") ms," \
        "bar mapped $(awk '/^Form1/ {print $2}' <<<"$out") ms"
    [ "$run" -lt 5 ] && { kill "$pid"; kb_wait_for 5 bash -c "! kill -0 $pid"; }
done

bar=$(for w in $(xdotool search --onlyvisible --pid "$pid"); do
    [ "$(kb_window_role "$w")" = Form1 ] && echo "$w"; done | head -n 1)
sleep 2
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$pid"/status)"

ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks "$pid")
sleep "$idle"
t1=$(ticks "$pid")
echo "idle CPU over ${idle} s: $(awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$idle" \
    'BEGIN {printf "%.3f %% of one core (%d ticks)", 100 * d / hz / s, d}')"

xterm -geometry 80x10+0+0 >/dev/null 2>&1 &
KB_E2E_PIDS+=($!)
xt=$(kb_wait_for 10 xdotool search --onlyvisible --pid $! && xdotool search --onlyvisible --pid $! | head -n 1)
for _ in $(seq 10); do
    xdotool windowactivate --sync "$xt" windowraise "$xt" >/dev/null 2>&1
    kb_wait_for 5 kb_is_top "$xt"
    sleep 0.$((RANDOM % 9 + 1))
    echo "hotkey latency: $("$watch" hotkey "$bar") ms"
    sleep 0.2
done
