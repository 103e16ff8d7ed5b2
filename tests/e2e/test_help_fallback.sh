#!/usr/bin/env bash
# The menu's ヘルプ on a system without a program for HTML: with no opener at all, and with
# the desktop's opener reporting "no method available", the program shows the help in a
# window of its own; where the desktop can show it, the desktop's viewer gets it instead.
# KB_SHOT_HELP=FILE keeps a picture of the program's help window.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

title='Kestrelbar ヘルプ'
# 1500 twips = 100 pixels.
kb_store_set Settings 窓X 1500 Settings 窓Y 1500

help_from_menu() { # help_from_menu NAME=VALUE...: start a bar so, choose ヘルプ in its menu
    # kb_start_bar, with the variables for the bar alone.
    (cd "$KB_E2E_DIR/cwd" && exec env "$@" "$KB_BIN") >>"$KB_E2E_DIR/kestrelbar.log" 2>&1 &
    KB_BAR_PID=$!
    KB_E2E_PIDS+=("$KB_BAR_PID")
    bar=$(kb_wait_window Form1 15) || return 1
    kb_click_in "$bar" 10 10
    kb_wait_menu 5 >/dev/null || return 1
    xdotool key h
}
# A page's worth of drawing: far more colours than an empty window.
shows_a_page() { [ "$(import -silent -window "$1" -format %k info: 2>/dev/null)" -gt 16 ]; }
no_own_window() { [ -z "$(kb_find_titled "$title")" ]; }
finish_case() {
    kb_stop_bar
    kb_wait_for 5 no_own_window
}

# No opener on the search path.
mkdir -p "$KB_E2E_DIR/nothing"
help_from_menu PATH="$KB_E2E_DIR/nothing"
if own=$(kb_wait_titled "$title" 10); then
    kb_check "without xdg-open the help shows in its own window" true
    kb_check "and the window shows the document" kb_wait_for 5 shows_a_page "$own"
    [ -n "${KB_SHOT_HELP:-}" ] && import -silent -window "$own" "$KB_SHOT_HELP"
else
    kb_check "without xdg-open the help shows in its own window" false
fi
finish_case

# The desktop's own opener with no program for HTML and no browser: it ends with status 3.
mkdir -p "$KB_E2E_DIR/no-mime-data"
help_from_menu XDG_DATA_DIRS="$KB_E2E_DIR/no-mime-data" BROWSER=false
kb_check "when xdg-open finds no method the help shows in its own window" \
    kb_wait_titled "$title" 10 >/dev/null
kb_check "xdg-open said so on standard error" \
    grep -q "no method available" "$KB_E2E_DIR/kestrelbar.log"
finish_case

# A desktop that can show it: its opener gets the page, and no window of the program's opens.
mkdir -p "$KB_E2E_DIR/viewer"
cat >"$KB_E2E_DIR/viewer/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >"$KB_E2E_DIR/viewer/opened.part" && mv "$KB_E2E_DIR/viewer/opened.part" "$KB_E2E_DIR/viewer/opened"
EOF
chmod +x "$KB_E2E_DIR/viewer/xdg-open"
help_from_menu PATH="$KB_E2E_DIR/viewer:$PATH"
kb_check "where the desktop can show it, its opener gets the page" \
    kb_wait_file "$KB_E2E_DIR/viewer/opened" 10
kb_check "as a file address" grep -q "^file:///.*/help/index.html$" "$KB_E2E_DIR/viewer/opened"
# A window would follow the opener's end at once; a short look is enough to see none comes.
sleep 0.5
kb_check "and the program opens no window of its own" no_own_window
finish_case
kb_finish
