#!/usr/bin/env bash
# The store's folder and file as a user leaves them, under Xvfb with a window manager: copies
# of the store the user made beside it, next to what a killed save left; a hand-edited store
# holding U+FEFF and a key ending in '/'; a store that is a link to a file not made yet. At
# start only the save's own leftover goes, and Exit saves everything of the user's as it was.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

store=$(kb_store_file)
log=$KB_E2E_DIR/kestrelbar.log
hex() { od -An -tx1 | tr -d ' \n'; }
not_said() { ! grep -q -- "$1" "$log"; }

# --- The user's own copies beside a killed save's leftover, all of them old.
kb_fresh_store
kb_store_set Settings 窓X 1500 Settings 窓Y 3000
leftover=$("$KB_STORE_TOOL" "$store" temporary-name)
copies=("$store.Backup" "$store.Before" "$store.OldCfg" "$store.Copy01" "$store.AbCdE1")
for f in "$leftover" "${copies[@]}"; do
    printf '[Settings]\nDefPage=1\n' >"$f"
    touch -d '-2 minutes' "$f"
done
kb_start_bar_shown
kb_check "a killed save's leftover is removed at start" kb_wait_for 5 test ! -e "$leftover"
for f in "${copies[@]}"; do
    kb_check "the user's ${f##*.} is kept" [ -e "$f" ]
done
kb_check "leftovers: Exit saves" kb_exit_bar

# --- U+FEFF inside values and a key ending in '/', carried through two runs' Exit.
kb_fresh_store
printf '[Page1]\nAppName1=\xef\xbb\xbf\xe3\x83\xa1\xe3\x83\xa2\nAppName2/=x\n' >"$store"
printf 'Comment1=a\\r\\n\xef\xbb\xbfb\n' >>"$store"
for run in 1 2; do
    kb_start_bar_shown
    kb_check "hand-edited text, run $run: Exit saves" kb_exit_bar
    kb_check "hand-edited text, run $run: the place is saved" \
        [ "$(kb_store_get Settings 窓X)" = 0 ]
done
kb_check "U+FEFF opening a name is kept" \
    [ "$(kb_store_get Page1 AppName1 | hex)" = efbbbfe383a1e383a2 ]
kb_check "U+FEFF after a line end is kept" \
    [ "$(kb_store_get Page1 Comment1 | hex)" = 610d0aefbbbf62 ]
kb_check "the key ending in '/' is kept" grep -q '^AppName2' "$store"
kb_check "hand-edited text: nothing said of the store" not_said "settings store"

# --- A store that is a link to a file not made yet, in a folder of the user's choice.
kb_fresh_store
elsewhere=$KB_E2E_DIR/elsewhere
rm -rf "$elsewhere"
mkdir -p "$elsewhere"
ln -s "$elsewhere/Kestrelbar.conf" "$store"
kb_start_bar_shown
kb_check "link to nothing yet: Exit saves" kb_exit_bar
kb_check "link to nothing yet: the file is made where it leads" [ -f "$elsewhere/Kestrelbar.conf" ]
kb_check "link to nothing yet: for its owner alone" \
    [ "$(stat -c %a "$elsewhere/Kestrelbar.conf")" = 600 ]
kb_check "link to nothing yet: still a link" [ -L "$store" ]
kb_check "link to nothing yet: the place is saved" [ "$(kb_store_get Settings 窓Y)" = 0 ]
kb_check "link to nothing yet: nothing said of the store" not_said "settings store"

kb_finish
