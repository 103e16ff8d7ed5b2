#!/usr/bin/env bash
# The program in a hostile environment, under Xvfb with icewm: stores that are a FIFO, a link
# to a device, hand-edited in the Japanese code page or with a byte-order mark, locked by a
# copy that was stopped, littered by killed saves; a comment of a megabyte; skin files and
# paths of every kind; runtime folders that are another user's, missing or full, and a full
# file system under the store; a display that does not answer and config folders that are
# not absolute. Nothing may hang, nothing of the user's may be destroyed, and each fault is said
# in one line. (Skin and desktop-entry files swapped for a FIFO under the readers are
# test_swapped_files, which needs the swap timed from inside the process.)
source "$(dirname "$0")/lib.sh"
kb_e2e_start
# A notification area, so that "nothing said" means nothing about the icon either.
kb_tray_host || kb_log "no tray host: the bar will say so, and the checks of silence fail"

store=$(kb_store_file)
log=$KB_E2E_DIR/kestrelbar.log
is_gone() { ! kill -0 "$1" 2>/dev/null; }
fresh() {
    rm -rf "$XDG_CONFIG_HOME/Kestrelbar"
    mkdir -p "$XDG_CONFIG_HOME/Kestrelbar"
    : >"$log"
}
start_bar() {
    kb_start_bar
    bar=$(kb_wait_window Form1 15)
}
# Ends the bar with SIGTERM; fails when it does not end within five seconds.
term_bar() {
    kill -TERM "$KB_BAR_PID" 2>/dev/null
    kb_wait_for 5 is_gone "$KB_BAR_PID" || { kill -9 "$KB_BAR_PID" 2>/dev/null; return 1; }
    wait "$KB_BAR_PID" 2>/dev/null
    KB_BAR_PID=
}
# Exit through the menu button, answered Yes; it saves the bar's place and page.
exit_bar() {
    local bx by question
    read -r bx by <<<"$(kb_window_pos "$bar")"
    xdotool mousemove $((bx + 10)) $((by + 10)) click 1
    kb_wait_menu 5 >/dev/null || return 1
    xdotool key x
    question=$(kb_wait_titled Kestrel 5) || return 1
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    kb_wait_for 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $question ]"
    xdotool key Return
    kb_wait_for "${1:-5}" is_gone "$KB_BAR_PID" || return 1
    wait "$KB_BAR_PID" 2>/dev/null
    KB_BAR_PID=
}
said_once() { [ "$(grep -c -- "$1" "$log")" = 1 ]; }

# --- The store as a FIFO, at start and put in place while the bar runs.
fresh
mkfifo "$store"
start_bar
kb_check "FIFO store: the bar comes up" [ -n "$bar" ]
kb_check "FIFO store: said once on standard error" said_once "not a regular file"
kb_check "FIFO store: SIGTERM ends the bar" term_bar
kb_check "FIFO store: left a FIFO" [ -p "$store" ]

fresh
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
start_bar
rm -f "$store"
mkfifo "$store"
xdotool key ctrl+m # the hotkey's tick reads the store
sleep 0.5
kb_check "FIFO put in place: the bar still answers its menu and exits" exit_bar
kb_check "FIFO put in place: left a FIFO" [ -p "$store" ]
kb_check "FIFO put in place: said once" said_once "not a regular file"

# --- A link to a device node (a FIFO where a device cannot be made), saved at Exit.
fresh
node=$KB_E2E_DIR/node
rm -f "$node"
if [ "$(id -u)" = 0 ]; then
    mknod "$node" c 1 3 # what /dev/null is
    kind=device
else
    mkfifo "$node"
    kind=FIFO
fi
ln -s "$node" "$store"
start_bar
kb_check "link to a $kind: Exit ends the bar" exit_bar
kb_check "link to a $kind: the $kind is left as it was" \
    bash -c "[ -L '$store' ] && if [ $kind = device ]; then [ -c '$node' ]; else [ -p '$node' ]; fi"
kb_check "link to a $kind: said once" said_once "not a regular file"

# --- Hand-edited stores: code page 932, and a byte-order mark.
fresh
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
printf '[Page1]\nAppName1=\x83\x5c\x83\x74\x83\x67\nAppPath1=/bin/true\n' >>"$store"
cp "$store" "$KB_E2E_DIR/cp932.conf"
start_bar
kb_check "code page 932: the stored place is read" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "code page 932: Exit saves" exit_bar
kb_check "code page 932: the name reads as written" [ "$(kb_store_get Page1 AppName1)" = ソフト ]
kb_check "code page 932: the store is UTF-8 now" iconv -f UTF-8 -t UTF-8 "$store" -o /dev/null
kb_check "code page 932: the original bytes are kept" cmp -s "$store.orig" "$KB_E2E_DIR/cp932.conf"
kb_check "code page 932: said once where" said_once "$store.orig"

fresh
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
{ printf '\xef\xbb\xbf'; cat "$store"; } >"$store.new" && mv "$store.new" "$store"
start_bar
kb_check "byte-order mark: the stored place is read" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "byte-order mark: Exit saves" exit_bar
kb_check "byte-order mark: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
kb_check "byte-order mark: dropped" [ "$(head -c 3 "$store" | od -An -tx1 | tr -d ' ')" != efbbbf ]
kb_check "byte-order mark: nothing said" [ ! -s "$log" ]

# --- Another copy stopped while it holds the store's lock, and litter from killed saves.
fresh
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
printf '[Settings]\nDefPage=1\n' >"$store.AbCdE1"
touch -d '-2 minutes' "$store.AbCdE1"
printf 'mine\n' >"$store.backup"
touch -d '-2 minutes' "$store.backup"
start_bar
kb_check "stale save copies are removed at start" kb_wait_for 5 test ! -e "$store.AbCdE1"
kb_check "a file of the user's beside them is not" [ -e "$store.backup" ]
"$KB_STORE_TOOL" - hold >"$KB_E2E_DIR/hold.out" 2>&1 &
holder=$!
KB_E2E_PIDS+=("$holder")
kb_wait_for 5 grep -q held "$KB_E2E_DIR/hold.out"
kill -STOP "$holder"
start=$SECONDS
kb_check "lock held by a stopped copy: Exit still ends the bar soon" exit_bar 10
kb_check "lock held by a stopped copy: within 10 s (it took 32)" [ $((SECONDS - start)) -le 10 ]
kb_check "lock held by a stopped copy: said once" said_once "holds its lock"
kill -CONT "$holder"
kill "$holder"
wait "$holder" 2>/dev/null

# --- A comment of one word of a megabyte: the tip comes at once and the bar answers.
fresh
{
    printf '[Page1]\nAppName1=big\nAppPath1=/bin/true\nComment1='
    head -c 1048576 /dev/zero | tr '\0' x
    printf '\n'
} >"$store"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500
start_bar
read -r bx by <<<"$(kb_window_pos "$bar")"
start=$SECONDS
xdotool mousemove $((bx + 22)) $((by + 10)) mousemove $((bx + 28)) $((by + 10))
tip=$(kb_wait_window frmTTP 10)
kb_check "huge comment: the tip maps within 10 s (it took 105)" [ -n "$tip" ]
kb_check "huge comment: the bar still answers its menu and exits" exit_bar
kb_check "huge comment: the comment is kept whole" \
    [ "$(kb_store_get Page1 Comment1 | wc -c)" = 1048576 ]

# --- Clicked items that no opener may read: a FIFO named .desktop starts nothing (a browser
# blocked on it before). Launch feedback for an entry whose Name is most of a megabyte: a few
# messages on the X server, not 52,427.
fresh
apps=$KB_E2E_DIR/apps
rm -rf "$apps"
mkdir -p "$apps"
mkfifo "$apps/app.desktop"
opened=$KB_E2E_DIR/opener-ran
printf '#!/bin/sh\ntouch %s\n' "$opened" >"$apps/xdg-open"
chmod +x "$apps/xdg-open"
{
    printf '[Desktop Entry]\nType=Application\nExec=true\nStartupNotify=true\nName='
    head -c 300000 /dev/zero | tr '\0' x | sed 's/x/あ/g'
    printf '\n'
} >"$apps/big.desktop"
messages=$KB_E2E_DIR/startup-messages
pieces=$KB_E2E_DIR/startup-pieces
rm -f "$messages" "$pieces"
"$KB_BUILD/tests/kb_snwatch" "$messages" "$pieces" 2>>"$KB_E2E_DIR/snwatch.log" &
KB_E2E_PIDS+=($!)
kb_wait_for 5 test -e "$messages"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 \
    Page1 AppName1 fifo Page1 AppPath1 "$apps/app.desktop" \
    Page1 AppName2 big Page1 AppPath2 "$apps/big.desktop"
PATH="$apps:$PATH" start_bar
kb_click_in "$bar" 28 10
kb_check "FIFO .desktop: said once" kb_wait_for 5 said_once "app.desktop: it is not a regular file"
sleep 0.5
kb_check "FIFO .desktop: no opener started" [ ! -e "$opened" ]
kb_click_in "$bar" 36 10
kb_check "huge Name: the launch is announced" kb_wait_for 5 grep -q '^new: ' "$messages"
kb_check "huge Name: in fewer than 60 client messages (it took 52,427)" \
    [ "$(cat "$pieces")" -lt 60 ]
kb_check "huge Name: the name shown is whole characters" \
    bash -c "grep '^new: ' '$messages' | grep -o 'NAME=\"[^\"]*\"' | grep -q '^NAME=\"あ*\"\$'"
kb_check "FIFO .desktop and huge Name: SIGTERM ends the bar" term_bar
kb_check "FIFO .desktop: left a FIFO" [ -p "$apps/app.desktop" ]

# --- Skin files and paths of every kind: a FIFO, a folder, a device, a link that leads nowhere,
# an empty and a random file, names with spaces, quotes, dollars and newlines. Nothing blocks,
# nothing starts a shell.
fresh
skins=$KB_E2E_DIR/skins
mkdir -p "$skins/fifo" "$skins/folder/kb_back.bmp" "$skins/random" "$skins/odd"
mkfifo "$skins/fifo/kb_back.bmp" "$skins/fifo/kb_sb1.bmp" "$skins/fifo/kb_skin.txt"
head -c 4096 /dev/urandom >"$skins/random/kb_back.bmp"
printf 'BM\x36\x10\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\0\0\xff\xff\0\0\1\0\x18\0' \
    >"$skins/random/kb_sb1.bmp" # a header claiming 65535 x 65535 pixels, and no pixels
ln -s "$KB_E2E_DIR/nowhere" "$skins/odd/kb_back.bmp"
ln -s /dev/zero "$skins/odd/kb_sb1.bmp"
marker=$KB_E2E_DIR/shell-ran
odd_path="$KB_E2E_DIR/it's \$(touch $marker) \"q\"
new line;\`touch $marker\`"
kb_store_set Page1 AppName1 odd Page1 AppPath1 "$odd_path" \
    Page1 AppName2 fifo Page1 AppPath2 "$skins/fifo/kb_skin.txt" \
    Page1 AppName3 device Page1 AppPath3 /dev/zero
for skin in fifo folder random odd; do
    kb_store_set Settings Folder "$skins/$skin/" # used as stored: file names are appended
    start_bar
    kb_check "skin '$skin': the bar comes up" [ -n "$bar" ]
    read -r bx by <<<"$(kb_window_pos "$bar")"
    for n in 0 1 2; do # hover buttons 1 to 3: the tip reads the date and icon of each path
        xdotool mousemove $((bx + 22 + 9 * n)) $((by + 10)) mousemove $((bx + 28 + 9 * n)) $((by + 10))
        sleep 0.3
    done
    kb_check "skin '$skin': SIGTERM ends the bar" term_bar
done
kb_check "no path started a shell" [ ! -e "$marker" ]
kb_check "the FIFO skin files are left FIFOs" [ -p "$skins/fifo/kb_back.bmp" ]

# --- Drops the bar cannot keep, on a configured button: a file whose name is Latin-1 on disk
# (stored as "caf\uFFFD-tool" before, so that a click found nothing) and an address of 10 MB
# (the bar froze). Both are refused while dragged, and the button keeps its item.
fresh
latin=$KB_E2E_DIR/caf$'\xe9'-tool
printf '#!/bin/sh\n' >"$latin"
printf 'file://%s/caf%%E9-tool\n' "$KB_E2E_DIR" >"$KB_E2E_DIR/latin.url"
{
    printf 'https://example.org/'
    head -c 10485760 /dev/zero | tr '\0' a
    printf '\n'
} >"$KB_E2E_DIR/huge.url"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 Page1 AppName1 keep Page1 AppPath1 /bin/true
start_bar
read -r bx by <<<"$(kb_window_pos "$bar")"
start=$SECONDS
kb_check "10 MB address: the drop is refused" \
    [ "$(KB_DRAG_WAIT=30 kb_drag_to $((bx + 28)) $((by + 10)) "@$KB_E2E_DIR/huge.url")" = ignore ]
kb_check "10 MB address: within 10 s" [ $((SECONDS - start)) -le 10 ]
kb_check "Latin-1 file name: the drop is refused" \
    [ "$(kb_drag_to $((bx + 28)) $((by + 10)) "@$KB_E2E_DIR/latin.url")" = ignore ]
kb_check "Latin-1 file name: said once" said_once "not UTF-8 text.*caf%E9-tool"
kb_check "refused drops: no question" [ -z "$(kb_find_titled Kestrel)" ]
kb_check "refused drops: the button keeps its item" [ "$(kb_store_get Page1 AppPath1)" = /bin/true ]
kb_check "refused drops: the bar answers its menu and exits" exit_bar

# --- A session bus whose daemon was stopped: it takes the connection and then says nothing.
# The start waited for it without end and took no SIGTERM.
fresh
kb_session_bus stopped
bus_pid=${KB_E2E_PIDS[-1]}
kill -STOP "$bus_pid"
child_env=$KB_E2E_DIR/child-bus
cat >"$KB_E2E_DIR/bus.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$DBUS_SESSION_BUS_ADDRESS" >'$child_env'
EOF
chmod +x "$KB_E2E_DIR/bus.sh"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 Page1 AppName1 bus Page1 AppPath1 "$KB_E2E_DIR/bus.sh"
start=$SECONDS
start_bar
kb_check "stopped bus: the bar comes up (it never did)" [ -n "$bar" ]
kb_check "stopped bus: within 5 s" [ $((SECONDS - start)) -le 5 ]
kb_check "stopped bus: said once" said_once "does not answer within"
kb_click_in "$bar" 28 10
kb_check "stopped bus: a program started from the bar gets the user's bus address" \
    kb_wait_for 5 grep -qxF "$DBUS_SESSION_BUS_ADDRESS" "$child_env"
kb_check "stopped bus: SIGTERM ends the bar" term_bar
kb_start_bar
sleep 0.3 # within the wait for the bus
kill -TERM "$KB_BAR_PID"
kb_check "stopped bus: SIGTERM in the middle of the start ends it within 2 s" \
    kb_wait_for 2 is_gone "$KB_BAR_PID"
kill -9 "$KB_BAR_PID" 2>/dev/null
kill -CONT "$bus_pid"
unset DBUS_SESSION_BUS_ADDRESS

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
    fresh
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
    start_bar
    kb_check "another user's runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "another user's runtime folder: Exit saves" exit_bar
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
fresh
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
start_bar
kb_check "no runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
kb_check "no runtime folder: Exit saves" exit_bar
kb_check "no runtime folder: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
export XDG_RUNTIME_DIR=$saved_runtime
sleep 0.3
kill "$watcher"
wait "$watcher" "$reader" 2>/dev/null
kb_check "no runtime folder: nothing of the store appeared under /tmp" [ ! -s "$hits" ]

# A full runtime folder: the bar shows what is stored and says nothing about it.
fresh
thirty_buttons
full_runtime=$KB_E2E_DIR/full-runtime
mkdir -p "$full_runtime"
if small_fs "$full_runtime" 64 "a full runtime folder"; then
    fill_up "$full_runtime"
    saved_runtime=$XDG_RUNTIME_DIR
    export XDG_RUNTIME_DIR=$full_runtime
    start_bar
    kb_check "full runtime folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "full runtime folder: Exit saves" exit_bar
    kb_check "full runtime folder: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
    kb_check "full runtime folder: nothing said" [ ! -s "$log" ]
    export XDG_RUNTIME_DIR=$saved_runtime
    unmount_ours
fi

# The store's own file system full: the old file is kept whole and one line says so; once
# there is room, the next Exit saves.
fresh
if small_fs "$(dirname "$store")" 64 "a full file system under the store"; then
    thirty_buttons
    cp "$store" "$KB_E2E_DIR/before.conf"
    fill_up "$(dirname "$store")"
    start_bar
    kb_check "full store folder: the bar shows the stored buttons" kb_wait_for 5 button1_red
    kb_check "full store folder: Exit still ends the bar" exit_bar
    kb_check "full store folder: the old file is kept whole" cmp -s "$store" "$KB_E2E_DIR/before.conf"
    kb_check "full store folder: one line says so" said_once "settings are not saved"
    rm -f "$(dirname "$store")/filler"
    start_bar
    kb_check "full store folder, room again: Exit saves" exit_bar
    kb_check "full store folder, room again: every button is kept" \
        [ "$(kb_store_get Page1 AppPath30)" = /usr/bin/tool-30 ]
    unmount_ours
fi

# --- Displays that do not answer, and config folders that are not absolute.
out=$(DISPLAY=:399 "$KB_BIN" 2>&1)
status=$?
kb_check "DISPLAY=:399: status 1 (it was 134)" [ "$status" = 1 ]
kb_check "DISPLAY=:399: one line says why" [ "$out" = "kestrelbar: cannot connect to display :399" ]
out=$(env -u DISPLAY WAYLAND_DISPLAY=kb-bogus "$KB_BIN" 2>&1)
status=$?
kb_check "a bogus WAYLAND_DISPLAY alone: status 1" [ "$status" = 1 ]
kb_check "a bogus WAYLAND_DISPLAY alone: one line says why" \
    [ "$out" = "kestrelbar: cannot connect to display kb-bogus" ]
out=$(env -u DISPLAY "$KB_BIN" 2>&1)
kb_check "no display at all: status 1, as before" [ $? = 1 ]

fresh
rm -rf "$HOME/.config" "$KB_E2E_DIR/cwd/relative"
saved_config=$XDG_CONFIG_HOME
export XDG_CONFIG_HOME=relative
start_bar
kb_check "relative XDG_CONFIG_HOME: the bar comes up" [ -n "$bar" ]
kb_check "relative XDG_CONFIG_HOME: Exit saves" exit_bar
kb_check "relative XDG_CONFIG_HOME: ignored, the store is in HOME/.config" \
    [ -s "$HOME/.config/Kestrelbar/Kestrelbar.conf" ]
kb_check "relative XDG_CONFIG_HOME: nothing under the current folder" \
    [ ! -e "$KB_E2E_DIR/cwd/relative" ]
export XDG_CONFIG_HOME=$saved_config

kb_finish
