#!/usr/bin/env bash
# Items and skins the bar meets in a hostile environment, under Xvfb: clicked items that no
# opener may read and a desktop entry whose name is most of a megabyte; skin files and paths of
# every kind; drops the bar cannot keep. Nothing may hang or start a shell, nothing of the
# user's may be destroyed, and each fault is said in one line. (Skin and desktop-entry files
# swapped for a FIFO under the readers are test_swapped_files, which needs the swap timed from
# inside the process.)
source "$(dirname "$0")/lib.sh"
kb_e2e_start
# A notification area, so that "nothing said" means nothing about the icon either.
kb_tray_host || kb_log "no tray host: the bar will say so, and the checks of silence fail"

# --- Clicked items that no opener may read: a FIFO named .desktop starts nothing (a browser
# blocked on it before). Launch feedback for an entry whose Name is most of a megabyte: a few
# messages on the X server, not 52,427.
kb_fresh_store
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
PATH="$apps:$PATH" kb_start_bar_shown
kb_click_in "$bar" 28 10
kb_check "FIFO .desktop: said once" kb_wait_for 5 kb_said_once "app.desktop: it is not a regular file"
sleep 0.5
kb_check "FIFO .desktop: no opener started" [ ! -e "$opened" ]
kb_click_in "$bar" 36 10
kb_check "huge Name: the launch is announced" kb_wait_for 5 grep -q '^new: ' "$messages"
kb_check "huge Name: in fewer than 60 client messages (it took 52,427)" \
    [ "$(cat "$pieces")" -lt 60 ]
kb_check "huge Name: the name shown is whole characters" \
    bash -c "grep '^new: ' '$messages' | grep -o 'NAME=\"[^\"]*\"' | grep -q '^NAME=\"あ*\"\$'"
kb_check "FIFO .desktop and huge Name: SIGTERM ends the bar" kb_term_bar
kb_check "FIFO .desktop: left a FIFO" [ -p "$apps/app.desktop" ]

# --- Skin files and paths of every kind: a FIFO, a folder, a device, a link that leads nowhere,
# an empty and a random file, names with spaces, quotes, dollars and newlines. Nothing blocks,
# nothing starts a shell.
kb_fresh_store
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
    kb_start_bar_shown
    kb_check "skin '$skin': the bar comes up" [ -n "$bar" ]
    read -r bx by <<<"$(kb_window_pos "$bar")"
    for n in 0 1 2; do # hover buttons 1 to 3: the tip reads the date and icon of each path
        xdotool mousemove $((bx + 22 + 9 * n)) $((by + 10)) mousemove $((bx + 28 + 9 * n)) $((by + 10))
        sleep 0.3
    done
    kb_check "skin '$skin': SIGTERM ends the bar" kb_term_bar
done
kb_check "no path started a shell" [ ! -e "$marker" ]
kb_check "the FIFO skin files are left FIFOs" [ -p "$skins/fifo/kb_back.bmp" ]

# --- Drops the bar cannot keep, on a configured button: a file whose name is Latin-1 on disk
# (stored as "caf\uFFFD-tool" before, so that a click found nothing) and an address of 10 MB
# (the bar froze). Both are refused while dragged, and the button keeps its item.
kb_fresh_store
latin=$KB_E2E_DIR/caf$'\xe9'-tool
printf '#!/bin/sh\n' >"$latin"
printf 'file://%s/caf%%E9-tool\n' "$KB_E2E_DIR" >"$KB_E2E_DIR/latin.url"
{
    printf 'https://example.org/'
    head -c 10485760 /dev/zero | tr '\0' a
    printf '\n'
} >"$KB_E2E_DIR/huge.url"
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 Page1 AppName1 keep Page1 AppPath1 /bin/true
kb_start_bar_shown
read -r bx by <<<"$(kb_window_pos "$bar")"
start=$SECONDS
kb_check "10 MB address: the drop is refused" \
    [ "$(KB_DRAG_WAIT=30 kb_drag_to $((bx + 28)) $((by + 10)) "@$KB_E2E_DIR/huge.url")" = ignore ]
kb_check "10 MB address: within 10 s" [ $((SECONDS - start)) -le 10 ]
kb_check "Latin-1 file name: the drop is refused" \
    [ "$(kb_drag_to $((bx + 28)) $((by + 10)) "@$KB_E2E_DIR/latin.url")" = ignore ]
kb_check "Latin-1 file name: said once" kb_said_once "not UTF-8 text.*caf%E9-tool"
kb_check "refused drops: no question" [ -z "$(kb_find_titled Kestrel)" ]
kb_check "refused drops: the button keeps its item" [ "$(kb_store_get Page1 AppPath1)" = /bin/true ]
kb_check "refused drops: the bar answers its menu and exits" kb_exit_bar

kb_finish
