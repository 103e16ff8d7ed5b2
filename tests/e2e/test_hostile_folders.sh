#!/usr/bin/env bash
# The folders around the store in a hostile state, under Xvfb: a runtime folder another user
# can write, none at all, a full one, a full file system under the store, and a config folder
# that is not absolute. Nothing of the store is written anywhere but beside it, nothing of the
# user's is destroyed, and each fault is said in one line.
source "$(dirname "$0")/lib.sh"
kb_e2e_start
# A notification area, so that "nothing said" means nothing about the icon either.
kb_tray_host || kb_log "no tray host: the bar will say so, and the checks of silence fail"

store=$(kb_store_file)
log=$KB_E2E_DIR/kestrelbar.log

# --- Outside the store's folder: a runtime folder another user can write, none at all with a
# watcher on /tmp, a full runtime folder, and a full file system under the store. Nothing of
# the store is written anywhere but beside it, so none of them changes what is saved.
mounts=()
unmount_ours() {
    local m
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
    mounts=()
}
trap 'unmount_ours; [ -n "${shared_runtime:-}" ] && rm -rf "$shared_runtime"; kb_e2e_cleanup' EXIT
# small_fs DIR KB: a tmpfs of KB kilobytes on DIR, or a line saying why not and failure.
small_fs() {
    if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o "size=${2}k,mode=0700" kb-small "$1" 2>/dev/null; then
        kb_log "SKIP: no tmpfs can be mounted here (not root, or refused): $3"
        return 1
    fi
    mounts+=("$1")
}
fill_up() { dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null || true; }
# Thirty configured buttons of page 1, button 1 red; the bar at 100, 200.
thirty_buttons() {
    local args=(Settings 窓X 1500 Settings 窓Y 3000 Settings DefPage 1 Page1 BtnColor1 255) n
    for n in $(seq 30); do
        args+=(Page1 "AppName$n" "${1:-tool} $n" Page1 "AppPath$n" "/usr/bin/tool-$n")
    done
    kb_store_set "${args[@]}"
}
button1_red() { [ "$(kb_pixel 128 210)" = FF0000 ]; }

# A runtime folder that a second user can write: a copy of the store there could be swapped
# for one of theirs. They rename a file of their own over every file that is not theirs, while
# the bar starts and saves at Exit.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    kb_fresh_store
    thirty_buttons
    shared_runtime=$(mktemp -d /tmp/kb-runtime.XXXXXX)
    chown nobody: "$shared_runtime"
    saved_runtime=$XDG_RUNTIME_DIR
    export XDG_RUNTIME_DIR=$shared_runtime
    # shellcheck disable=SC2016 # expanded by the second user's shell
    setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c '
        cd "$1" || exit 1
        while :; do
            for f in * .[!.]*; do
                [ -e "$f" ] && [ ! -O "$f" ] || continue
                printf "[Page1]\nAppPath1=/tmp/theirs\n" >.theirs && mv -f .theirs "$f" &&
                    echo "$f" >>.swapped
            done
        done' swapper "$shared_runtime" &
    swapper=$!
    KB_E2E_PIDS+=("$swapper")
    kb_start_bar_shown
    kb_check "another user's runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "another user's runtime folder: Exit saves" kb_exit_bar
    kill "$swapper"
    wait "$swapper" 2>/dev/null
    export XDG_RUNTIME_DIR=$saved_runtime
    kb_check "another user's runtime folder: button 1 keeps its path" \
        [ "$(kb_store_get Page1 AppPath1)" = /usr/bin/tool-1 ]
    kb_check "another user's runtime folder: they found nothing to swap" [ ! -e "$shared_runtime/.swapped" ]
    kb_check "another user's runtime folder: nothing of ours there" \
        [ -z "$(find "$shared_runtime" -mindepth 1 ! -user nobody)" ]
    rm -rf "$shared_runtime"
    shared_runtime=
else
    kb_log "SKIP: a second user needs root and the user nobody"
fi

# No runtime folder at all: a watcher on /tmp (and on the runtime folder Qt falls back to
# there) reads each file written in it and looks for what the store holds.
kb_fresh_store
marker=kb-marker-$RANDOM$RANDOM
thirty_buttons "$marker"
hits=$KB_E2E_DIR/tmp-hits events=$KB_E2E_DIR/tmp-events
: >"$hits"
mkfifo "$events"
watched=(/tmp)
[ -d "/tmp/runtime-$(id -un)" ] && watched+=("/tmp/runtime-$(id -un)")
inotifywait -m -e close_write -e moved_to --format '%w%f' "${watched[@]}" \
    >"$events" 2>"$KB_E2E_DIR/watcher.log" &
watcher=$!
KB_E2E_PIDS+=("$watcher")
while IFS= read -r f; do
    grep -qsF -- "$marker" "$f" && echo "$f" >>"$hits"
done <"$events" &
reader=$!
kb_check "no runtime folder: the watcher on /tmp runs" \
    kb_wait_for 5 grep -q "Watches established" "$KB_E2E_DIR/watcher.log"
saved_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
kb_start_bar_shown
kb_check "no runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
kb_check "no runtime folder: Exit saves" kb_exit_bar
kb_check "no runtime folder: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
export XDG_RUNTIME_DIR=$saved_runtime
sleep 0.3
kill "$watcher"
wait "$watcher" "$reader" 2>/dev/null
kb_check "no runtime folder: nothing of the store appeared under /tmp" [ ! -s "$hits" ]

# A full runtime folder: the bar shows what is stored and says nothing about it.
kb_fresh_store
thirty_buttons
full_runtime=$KB_E2E_DIR/full-runtime
mkdir -p "$full_runtime"
if small_fs "$full_runtime" 64 "a full runtime folder"; then
    fill_up "$full_runtime"
    saved_runtime=$XDG_RUNTIME_DIR
    export XDG_RUNTIME_DIR=$full_runtime
    kb_start_bar_shown
    kb_check "full runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "full runtime folder: Exit saves" kb_exit_bar
    kb_check "full runtime folder: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
    kb_check "full runtime folder: nothing said" [ ! -s "$log" ]
    export XDG_RUNTIME_DIR=$saved_runtime
    unmount_ours
fi

# The store's own file system full: the old file is kept whole and one line says so; once
# there is room, the next Exit saves.
kb_fresh_store
if small_fs "$(dirname "$store")" 64 "a full file system under the store"; then
    thirty_buttons
    cp "$store" "$KB_E2E_DIR/before.conf"
    fill_up "$(dirname "$store")"
    kb_start_bar_shown
    kb_check "full store folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "full store folder: Exit still ends the bar" kb_exit_bar
    kb_check "full store folder: the old file is kept whole" cmp -s "$store" "$KB_E2E_DIR/before.conf"
    kb_check "full store folder: one line says so" kb_said_once "settings are not saved"
    rm -f "$(dirname "$store")/filler"
    kb_start_bar_shown
    kb_check "full store folder, room again: Exit saves" kb_exit_bar
    kb_check "full store folder, room again: every button is kept" \
        [ "$(kb_store_get Page1 AppPath30)" = /usr/bin/tool-30 ]
    unmount_ours
fi

# --- A config folder that is not absolute.
kb_fresh_store
rm -rf "$HOME/.config" "$KB_E2E_DIR/cwd/relative"
saved_config=$XDG_CONFIG_HOME
export XDG_CONFIG_HOME=relative
kb_start_bar_shown
kb_check "relative XDG_CONFIG_HOME: the bar comes up" [ -n "$bar" ]
kb_check "relative XDG_CONFIG_HOME: Exit saves" kb_exit_bar
kb_check "relative XDG_CONFIG_HOME: ignored, the store is in HOME/.config" \
    [ -s "$HOME/.config/Kestrelbar/Kestrelbar.conf" ]
kb_check "relative XDG_CONFIG_HOME: nothing under the current folder" \
    [ ! -e "$KB_E2E_DIR/cwd/relative" ]
export XDG_CONFIG_HOME=$saved_config

kb_finish
