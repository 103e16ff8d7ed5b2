#!/usr/bin/env bash
# The bar as a screen reader user meets it: read through the accessibility bus (AT-SPI, as
# Orca reads it), driven from the keyboard alone, and a file dragged from a second program
# onto a launch button.
# KB_SHOT_FOCUS=FILE keeps a screenshot of the bar with the keyboard's focus mark.
source "$(dirname "$0")/lib.sh"
KB_A11Y=$(dirname "$0")/a11y_tree.py
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed" >&2; exit 1; }

kb_session_bus # first, so that the window manager has it too
kb_e2e_start
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

ran=$KB_E2E_DIR/ran
printf '#!/bin/sh\ntouch %s\n' "'$ran'" >"$KB_E2E_DIR/item.sh"
chmod +x "$KB_E2E_DIR/item.sh"
# The bar at 100, 100 (1500 twips); button 1 configured.
kb_store_set Page1 AppName1 Marker Page1 AppPath1 "$KB_E2E_DIR/item.sh" \
    Page1 Comment1 "leaves a mark" Settings 窓X 1500 Settings 窓Y 1500

xterm -geometry 80x20+300+300 -title kb-focus-keeper >"$KB_E2E_DIR/xterm.log" 2>&1 &
xterm_pid=$!
KB_E2E_PIDS+=("$xterm_pid")
keeper=$(kb_wait_first 10 "xterm window" xdotool search --onlyvisible --pid "$xterm_pid")

kb_start_bar_or_stop
read -r bx by <<<"$(kb_window_pos "$bar")"

# Reads one window's tree (or every window's) into a file; its lines are
# depth, role, name, description, states, extents.
read_tree() { # read_tree FILE [TITLE]
    /usr/bin/python3 "$KB_A11Y" 15 "${@:2}" >"$1" 2>>"$KB_E2E_DIR/a11y.log"
}
# The line of the node with that role and name.
node() { awk -F'\t' -v r="$2" -v n="$3" '$2 == r && $3 == n' "$1" | head -n 1; }
has_node() { [ -n "$(node "$@")" ]; }
extents_of() { node "$@" | cut -f6; }
focused_name() { awk -F'\t' '$5 ~ /focused/ {print $3}' "$1" | head -n 1; }

# --- Readable: the bar's names and places
t=$KB_E2E_DIR/bar.tsv
kb_check "the bar is on the accessibility bus" read_tree "$t" Kestrelbar
kb_check "button 1 reads its number and name" has_node "$t" "push button" "1: Marker"
kb_check "button 1's description is its path" \
    bash -c "[ \"\$(node_line=\$(awk -F'\t' '\$3 == \"1: Marker\"' '$t' | head -n1); echo \"\$node_line\" | cut -f4)\" = '$KB_E2E_DIR/item.sh' ]"
kb_check "an empty button reads as such" has_node "$t" "push button" "2 (未設定)"
kb_check "button 40 is there" has_node "$t" "push button" "40 (未設定)"
kb_check "the page button reads the page" has_node "$t" "push button" "ページの切り替え (1 ページ目)"
kb_check "the settings button reads its tooltip" has_node "$t" "push button" "設定メニューを開きます"
kb_check "the menu button reads its tooltip" has_node "$t" "push button" "終了"
kb_check "button 1 is where it is on the screen" \
    [ "$(extents_of "$t" "push button" "1: Marker")" = "$((bx + 24)),$((by + 4)),9,13" ]

# --- Driven from the keyboard: the hotkey puts the keyboard on button 1
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xdotool windowactivate --sync "$keeper" >/dev/null 2>&1 || xdotool windowfocus --sync "$keeper"
kb_wait_for 5 is_active "$keeper"
# A mouse user's bar: no focus mark (the mark's corner pixel inside button 2's bevel).
face=$(kb_pixel $((bx + 32 + 2)) $((by + 4 + 2)))
xdotool keydown ctrl keydown m
kb_check "the hotkey makes the bar active" kb_wait_for 5 is_active "$bar"
xdotool keyup m keyup ctrl
focus_is() { read_tree "$KB_E2E_DIR/focus.tsv" Kestrelbar && [ "$(focused_name "$KB_E2E_DIR/focus.tsv")" = "$1" ]; }
kb_check "the keyboard starts on button 1" kb_wait_for 5 focus_is "1: Marker"
kb_check "no focus mark before a key is used" [ "$(kb_pixel $((bx + 24 + 2)) $((by + 4 + 2)))" = "$face" ]
xdotool key Right
kb_check "Right moves to button 2" kb_wait_for 5 focus_is "2 (未設定)"
mark=$(kb_pixel $((bx + 32 + 2)) $((by + 4 + 2)))
[ -n "${KB_SHOT_FOCUS:-}" ] && import -silent -window root -crop "400x20+$bx+$by" "$KB_SHOT_FOCUS"
kb_check "a focus mark shows on button 2 ($mark on $face)" \
    bash -c "[ '$mark' = 000000 ] || [ '$mark' = FFFFFF ]"
xdotool key Left
kb_check "Left moves back to button 1" kb_wait_for 5 focus_is "1: Marker"

# The menu key shows the tip below the button; its run key starts the item.
xdotool key Menu
if tip=$(kb_wait_window frmTTP 5); then
    kb_check "the menu key shows the tip below button 1" \
        [ "$(kb_window_pos "$tip")" = "$((bx + 24)) $((by + 4 + 13 + 1))" ]
    kb_check "the keyboard stays on the bar" kb_wait_for 5 is_active "$bar"
    tt=$KB_E2E_DIR/tip.tsv
    read_tree "$tt" "ボタンのヒント"
    kb_check "the tip reads icon, name, path, comment, then its buttons" \
        [ "$(awk -F'\t' '$1 == 1 {print $3}' "$tt" | tr '\n' '|')" = \
            "アイコン|Marker|$KB_E2E_DIR/item.sh|コメント:|コメント:|実行(R)|変更(H)|閉じる(C)|" ]
    xdotool key r
    kb_check "R runs the item" kb_wait_for 10 test -e "$ran"
    kb_check "and closes the tip" kb_wait_gone "$tip"
else
    kb_check "the menu key shows the tip" false
fi

# Page button (three to the left: menu, settings, page), page switcher, two pages on, OK.
xdotool key Left Left Left
kb_check "Left wraps round to the page button" kb_wait_for 5 focus_is "ページの切り替え (1 ページ目)"
xdotool key Return
if switcher=$(kb_wait_window Form5 5); then
    p=$KB_E2E_DIR/pages.tsv
    read_tree "$p" "ページ切り替え"
    kb_check "the page preview reads button 1 by number and name" has_node "$p" "list item" "1: Marker"
    kb_check "and an empty button as such" has_node "$p" "list item" "2 (未設定)"
    xdotool key Right Right Return
    kb_check "Enter presses the page switcher's OK" kb_wait_gone "$switcher"
    kb_check "the page button reads the new page" kb_wait_for 5 focus_is "ページの切り替え (3 ページ目)"
else
    kb_check "Enter opens the page switcher" false
fi

# Escape hands the keyboard back to the terminal.
xdotool key Escape
kb_check "Escape gives the focus back to the terminal" kb_wait_for 5 is_active "$keeper"

# --- Reported places after the window manager placed and moved a dialog
xdotool windowactivate --sync "$bar" >/dev/null 2>&1
kb_click_in "$bar" 370 10
if settings=$(kb_wait_window Form3 10); then
    d=$KB_E2E_DIR/settings.tsv
    dialog_place() {
        read_tree "$d" "Kestrelbar の設定" || return 1
        local real
        real=$(xwininfo -id "$settings" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x "," y "," w "," h}')
        [ "$(extents_of "$d" dialog "Kestrelbar の設定")" = "$real" ]
    }
    kb_check "the settings dialog is reported where it is" kb_wait_for 5 dialog_place
    kb_check "the button number box reads its caption" has_node "$d" text "ボタン:"
    kb_check "the page box reads its caption" has_node "$d" text "ページ:"
    kb_check "the hotkey letter box is named" has_node "$d" text "ランチャー表示ホットキー: キー"
    kb_check "the up-down arrows are named" has_node "$d" "push button" "次のボタン"
    kb_check "the comment's scroll bar is named" has_node "$d" "scroll bar" "コメントのスクロールバー"
    kb_check "the help button is named" has_node "$d" "push button" "ヘルプ"
    xdotool windowmove "$settings" 500 150
    kb_check "and still after the window manager moved it" kb_wait_for 5 dialog_place
    # The colour picker, from the colour sample.
    kb_click_in "$settings" 116 306
    if picker=$(kb_wait_window Form4 5); then
        c=$KB_E2E_DIR/colours.tsv
        read_tree "$c" "色選択"
        kb_check "the colour picker reads 70 swatches by colour, family by family" \
            [ "$(awk -F'\t' '$2 == "push button" && $3 ~ /明るさ/ {print $3}' "$c" | sed -n '1p;10p;11p;70p' | tr '\n' '|')" = \
                "赤 (明るさ 10%)|赤 (明るさ 100%)|緑 (明るさ 10%)|灰色 (明るさ 100%)|" ]
        kb_click_in "$picker" 430 294 # キャンセル(&C)
        kb_wait_gone "$picker"
    else
        kb_check "the colour picker opens" false
    fi
    # The about box, from About...
    kb_click_in "$settings" 84 354
    if about=$(kb_wait_window Form6 5); then
        a=$KB_E2E_DIR/about.tsv
        read_tree "$a" About
        # The addresses are the build's own (KB_CONTACT_MAIL, KB_HOMEPAGE): read as what follows.
        kb_check "the about box reads each link after its caption" \
            bash -c "awk -F'\t' '\$1 == 1 {print \$3}' '$a' | sed -n '5,8p' | tr '\n' '|' |
                grep -Eq '^Mail =>\|[^|]+\|HomePage => \|[^|]+\|\$'"
        xdotool key Return
        kb_wait_gone "$about"
    else
        kb_check "the about box opens" false
    fi
    kb_click_in "$settings" 414 354 # キャンセル(&C)
    kb_wait_gone "$settings"
else
    kb_check "the settings dialog opens" false
fi

# --- Drop to assign: drags from a second program
notes=$KB_E2E_DIR/notes.txt
echo notes >"$notes"
b4x=$((bx + 24 + 8 * 3 + 4)) b4y=$((by + 4 + 6))
kb_check "a file dropped on button 4 is taken" [ "$(kb_drag_to "$b4x" "$b4y" "file://$notes")" = copy ]
kb_check "its path is stored" kb_wait_for 5 bash -c "[ \"\$('$KB_STORE_TOOL' - get Page3 AppPath4)\" = '$notes' ]"
kb_check "its name is the file's name" [ "$(kb_store_get Page3 AppName4)" = notes.txt ]
read_tree "$t" Kestrelbar
kb_check "button 4 reads the new item" has_node "$t" "push button" "4: notes.txt"
kb_check "two files are refused" \
    [ "$(kb_drag_to "$b4x" "$b4y" "file://$notes" "file://$KB_E2E_DIR/item.sh")" = ignore ]
kb_check "a drop on the page button is refused" \
    [ "$(kb_drag_to $((bx + 352)) $((by + 10)) "file://$notes")" = ignore ]
kb_check "and the button keeps its item" [ "$(kb_store_get Page3 AppPath4)" = "$notes" ]

kb_finish
