#!/usr/bin/env bash
# The program's store in a hostile state, under Xvfb: a FIFO, at start and put in place while
# the bar runs; a link to a device; hand-edited in the Japanese code page or with a byte-order
# mark; locked by a copy that was stopped, littered by killed saves; a comment of a megabyte.
# Nothing may hang, nothing of the user's may be destroyed, and each fault is said in one line.
source "$(dirname "$0")/lib.sh"
kb_e2e_start
# A notification area, so that "nothing said" means nothing about the icon either.
kb_tray_host || kb_log "no tray host: the bar will say so, and the checks of silence fail"

store=$(kb_store_file)
log=$KB_E2E_DIR/kestrelbar.log

# --- The store as a FIFO, at start and put in place while the bar runs.
kb_fresh_store
mkfifo "$store"
kb_start_bar_shown
kb_check "FIFO store: the bar comes up" [ -n "$bar" ]
kb_check "FIFO store: said once on standard error" kb_said_once "not a regular file"
kb_check "FIFO store: SIGTERM ends the bar" kb_term_bar
kb_check "FIFO store: left a FIFO" [ -p "$store" ]

kb_fresh_store
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
kb_start_bar_shown
rm -f "$store"
mkfifo "$store"
xdotool key ctrl+m # the hotkey's tick reads the store
sleep 0.5
kb_check "FIFO put in place: the bar still answers its menu and exits" kb_exit_bar
kb_check "FIFO put in place: left a FIFO" [ -p "$store" ]
kb_check "FIFO put in place: said once" kb_said_once "not a regular file"

# --- A link to a device node (a FIFO where a device cannot be made), saved at Exit.
kb_fresh_store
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
kb_start_bar_shown
kb_check "link to a $kind: Exit ends the bar" kb_exit_bar
kb_check "link to a $kind: the $kind is left as it was" \
    bash -c "[ -L '$store' ] && if [ $kind = device ]; then [ -c '$node' ]; else [ -p '$node' ]; fi"
kb_check "link to a $kind: said once" kb_said_once "not a regular file"

# --- Hand-edited stores: code page 932, and a byte-order mark.
kb_fresh_store
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
printf '[Page1]\nAppName1=\x83\x5c\x83\x74\x83\x67\nAppPath1=/bin/true\n' >>"$store"
cp "$store" "$KB_E2E_DIR/cp932.conf"
kb_start_bar_shown
kb_check "code page 932: the stored place is read" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "code page 932: Exit saves" kb_exit_bar
kb_check "code page 932: the name reads as written" [ "$(kb_store_get Page1 AppName1)" = ソフト ]
kb_check "code page 932: the store is UTF-8 now" iconv -f UTF-8 -t UTF-8 "$store" -o /dev/null
kb_check "code page 932: the original bytes are kept" cmp -s "$store.orig" "$KB_E2E_DIR/cp932.conf"
kb_check "code page 932: said once where" kb_said_once "$store.orig"

kb_fresh_store
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
{ printf '\xef\xbb\xbf'; cat "$store"; } >"$store.new" && mv "$store.new" "$store"
kb_start_bar_shown
kb_check "byte-order mark: the stored place is read" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "byte-order mark: Exit saves" kb_exit_bar
kb_check "byte-order mark: the page is saved" [ "$(kb_store_get Settings DefPage)" = 1 ]
kb_check "byte-order mark: dropped" [ "$(head -c 3 "$store" | od -An -tx1 | tr -d ' ')" != efbbbf ]
kb_check "byte-order mark: nothing said" [ ! -s "$log" ]

# --- Another copy stopped while it holds the store's lock, and litter from killed saves.
kb_fresh_store
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
leftover=$("$KB_STORE_TOOL" "$store" temporary-name)
printf '[Settings]\nDefPage=1\n' >"$leftover"
touch -d '-2 minutes' "$leftover"
printf 'mine\n' >"$store.backup"
touch -d '-2 minutes' "$store.backup"
kb_start_bar_shown
kb_check "stale save copies are removed at start" kb_wait_for 5 test ! -e "$leftover"
kb_check "a file of the user's beside them is not" [ -e "$store.backup" ]
"$KB_STORE_TOOL" - hold >"$KB_E2E_DIR/hold.out" 2>&1 &
holder=$!
KB_E2E_PIDS+=("$holder")
kb_wait_for 5 grep -q held "$KB_E2E_DIR/hold.out"
kill -STOP "$holder"
start=$SECONDS
kb_check "lock held by a stopped copy: Exit still ends the bar soon" kb_exit_bar 10
kb_check "lock held by a stopped copy: within 10 s (it took 32)" [ $((SECONDS - start)) -le 10 ]
kb_check "lock held by a stopped copy: said once" kb_said_once "holds its lock"
kill -CONT "$holder"
kill "$holder"
wait "$holder" 2>/dev/null

# --- A comment of one word of a megabyte: the tip comes at once and the bar answers.
kb_fresh_store
{
    printf '[Page1]\nAppName1=big\nAppPath1=/bin/true\nComment1='
    head -c 1048576 /dev/zero | tr '\0' x
    printf '\n'
} >"$store"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500
kb_start_bar_shown
read -r bx by <<<"$(kb_window_pos "$bar")"
start=$SECONDS
xdotool mousemove $((bx + 22)) $((by + 10)) mousemove $((bx + 28)) $((by + 10))
tip=$(kb_wait_window frmTTP 10)
kb_check "huge comment: the tip maps within 10 s (it took 105)" [ -n "$tip" ]
kb_check "huge comment: the bar still answers its menu and exits" kb_exit_bar
kb_check "huge comment: the comment is kept whole" \
    [ "$(kb_store_get Page1 Comment1 | wc -c)" = 1048576 ]

kb_finish
