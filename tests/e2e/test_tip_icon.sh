#!/usr/bin/env bash
# The tip's icon for items as Debian installs them: a desktop entry shows the icon its Icon=
# names, a program the icon of the entry that starts it; a folder and a document show none.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

entry=/usr/share/applications/debian-xterm.desktop
picture=/usr/share/pixmaps/debian-logo.png
for needed in "$entry" /usr/bin/xterm "$picture"; do
    [ -e "$needed" ] || { echo "FAIL: $needed is not installed" >&2; exit 1; }
done

# 1500 twips = 100 pixels.
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 \
    Page1 AppName1 "XTerm entry" Page1 AppPath1 "$entry" \
    Page1 AppName2 "XTerm program" Page1 AppPath2 /usr/bin/xterm \
    Page1 AppName3 "A folder" Page1 AppPath3 /usr/share \
    Page1 AppName4 "A picture" Page1 AppPath4 "$picture"

kb_start_bar_or_stop
read -r bx by <<<"$(kb_window_pos "$bar")"

# The number of colours inside the tip's icon box (a 2-pixel frame, the box at 4, 4, its own
# border): one is an empty box.
colours_in() { import -silent -window "$1" -crop "$2" +repage -format %k info: 2>/dev/null; }
name_drawn() { [ "$(colours_in "$1" 237x17+46+6)" -gt 1 ]; }
icon_colours() { # icon_colours BUTTON (0 to 39)
    local px=$((bx + 28 + 8 * $1)) py=$((by + 10)) tip colours
    # From the background between the menu button and button 1 (where no tip reaches) onto
    # the button.
    xdotool mousemove "$((bx + 22))" "$py" sleep 0.1 mousemove "$px" "$py"
    tip=$(kb_wait_window frmTTP 5) || return 1
    # Filled before it maps; once the name shows, the icon is drawn too.
    kb_wait_for 5 name_drawn "$tip" || return 1
    colours=$(colours_in "$tip" 28x28+9+9)
    xdotool mousemove "$((bx + 22))" "$py"
    kb_wait_gone "$tip" 5
    echo "${colours:-0}"
}

check_icon() { # check_icon WHAT BUTTON shown|empty
    local colours
    colours=$(icon_colours "$2")
    if [ "$3" = shown ]; then
        kb_check "$1 shows an icon ($colours colours)" [ "${colours:-0}" -gt 2 ]
    else
        kb_check "$1 shows no icon ($colours colours)" [ "${colours:-0}" -eq 1 ]
    fi
}

check_icon "Debian's xterm desktop entry" 0 shown
check_icon "/usr/bin/xterm, started by that entry" 1 shown
check_icon "a folder" 2 empty
check_icon "a PNG document" 3 empty
kb_finish
