#!/usr/bin/env bash
# The Windows package end to end under Wine, on Xvfb with icewm: the installer installs
# silently, the installed bar comes up at its place stored in the registry, opens a button's
# path through the shell, comes to the front on its hotkey, shows a skin's information read
# from a code page 932 file, writes its options at the settings dialog's OK, answers on its
# notification-area icon and saves its place at Exit; the uninstaller then removes the program
# and keeps the settings, and the zip's folder runs on its own.
#   KB_WIN_BUILD  the Windows build folder with the package (default build-windows/)
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
KB_WIN_BUILD=${KB_WIN_BUILD:-$KB_E2E_ROOT/build-windows}
setup=$(find "$KB_WIN_BUILD" -maxdepth 1 -name 'kestrelbar-*-setup.exe' | head -n 1)
zip=$(find "$KB_WIN_BUILD" -maxdepth 1 -name 'kestrelbar-*-windows.zip' | head -n 1)
if [ -z "$setup" ] || [ -z "$zip" ]; then
    echo "FAIL: no package in $KB_WIN_BUILD (cmake --build $KB_WIN_BUILD --target package-windows)" >&2
    exit 1
fi
# The package must carry its own DLLs: no WINEPATH into the Qt build.
unset KB_QT_WINDOWS_PREFIX
kb_wine_start 1024x768

store='HKCU\Software\VB and VBA Program Settings\Kestrelbar'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrelbar'
program_dir='C:\Program Files\Kestrelbar'
installed=$(kb_wine_unix_path "$program_dir")
start_menu=$(kb_wine_unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')

# --- The installer, silent.
kb_check "the installer runs silently (/S) and succeeds" kb_wine "$setup" /S
for file in kestrelbar.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    help/index.html uninstall.exe; do
    kb_check "installed $file" test -f "$installed/$file"
done
kb_check "a Start-menu shortcut" test -f "$start_menu/Kestrelbar.lnk"
kb_check "an Add/Remove Programs entry" \
    [ "$(kb_wine_reg_get "$uninstall_key" DisplayName)" = Kestrelbar ]
kb_check "whose uninstaller is the installed one" \
    [ "$(kb_wine_reg_get "$uninstall_key" UninstallString)" = "\"$program_dir\\uninstall.exe\"" ]

# --- What the bar finds at its start: a place, a button opening a batch file that leaves a
# marker, and a skin whose information file is in code page 932.
work=$KB_E2E_DIR/work
mkdir -p "$work/skin"
marker=$work/clicked.txt
printf '@echo off\r\necho clicked> "%s"\r\n' "$(kb_wine_winpath "$marker")" >"$work/open me.bat"
cp "$KB_E2E_ROOT"/resources/bitmaps/kb_*.bmp "$work/skin/"
skin_name='試験用スキン①'
printf '[General]\r\nName=%s\r\nAuthor=鷹野 隼\r\nComment=コメント\r\n' "$skin_name" |
    iconv -f UTF-8 -t CP932 >"$work/skin/kb_skin.txt"
skin_folder="$(kb_wine_winpath "$work/skin")\\"
{
    printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
    # As a tool or a hand-made .reg file may leave them: numbers as dword, and binary data
    # the bar has no text for, which it reads as missing (FormTopMost: off, its default).
    printf '[%s\\Settings]\r\n"窓X"=dword:000005dc\r\n"窓Y"="3000"\r\n"Folder"="%s"\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}" "${skin_folder//\\/\\\\}"
    printf '"UseCtrlKey"=hex:01\r\n"FormTopMost"=hex:00\r\n\r\n'
    printf '[%s\\Page1]\r\n"AppName1"="開く"\r\n"AppPath1"="%s"\r\n"BtnColor1"=dword:000000ff\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}" "$(kb_wine_winpath "$work/open me.bat" | sed 's/\\/\\\\/g')"
} | iconv -f UTF-8 -t UTF-16LE >"$work/store.reg"
kb_check "the store is seeded in the registry" \
    kb_wine regedit /S "$(kb_wine_winpath "$work/store.reg")"
kb_check "and reads back (窓Y)" [ "$(kb_wine_reg_get "$store\\Settings" 窓Y)" = 3000 ]

# --- The installed bar.
# Wine names a window's class after its program. The bar is the 400 x 20 window titled
# Kestrelbar; its menus are override-redirect windows of the same title.
wine_windows() { xdotool search --onlyvisible --class '^kestrelbar\.exe$' 2>/dev/null; }
find_bar() {
    local wid
    for wid in $(wine_windows); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = Kestrelbar ] &&
            [ "$(kb_window_size "$wid")" = "400 20" ] && { echo "$wid"; return 0; }
    done
    return 1
}
find_titled() { # find_titled TITLE
    local wid
    for wid in $(wine_windows); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ] && { echo "$wid"; return 0; }
    done
    return 1
}
wait_titled() { kb_wait_first "${2:-10}" "Wine window titled '$1'" find_titled "$1"; }
find_menu() {
    local wid
    for wid in $(wine_windows); do
        [ "$wid" != "$bar" ] &&
            xwininfo -id "$wid" | grep 'Override Redirect State: yes' >/dev/null &&
            { echo "$wid"; return 0; }
    done
    return 1
}
# Wine's explorer docks each program's icon in the X tray: under icewm, in its tray embedder.
find_icon() {
    local wid
    for wid in $(xdotool search --onlyvisible --class '^explorer\.exe$' 2>/dev/null); do
        # (grep reads all of it: a pipe cut short would fail under pipefail)
        xwininfo -children -id "$wid" | grep 'Parent window id: .*YXTrayEmbedder' >/dev/null &&
            { echo "$wid"; return 0; }
    done
    return 1
}
is_gone() { ! kill -0 "$1" 2>/dev/null; }
# What the user sees: the bar's red page button (pixels 348 to 356) or what covers it.
bar_in_front() {
    local x y
    read -r x y <<<"$(kb_window_pos "$bar")"
    [ "$(kb_pixel $((x + 352)) $((y + 10)))" = FF0000 ]
}
bar_covered() { ! bar_in_front; }
window_is() { [ "$(kb_window_pos "$1")" = "$2" ]; }
gone_path() { [ ! -e "$1" ]; }
# answer TITLE: Return on the message box so titled, once it has the keyboard.
answer() {
    local box
    box=$(wait_titled "$1" 5) || return 1
    kb_click_in "$box" 2 2 # its frame-less client edge: focus, no button
    xdotool key Return
    kb_wait_gone "$box" 5
}
store_is() { [ "$(kb_wine_reg_get "$store\\$1" "$2")" = "$3" ]; }
store_type_is() { kb_wine reg query "$store\\$1" /v "$2" 2>/dev/null | grep -q " $3 "; }

started=$(date +%s%N)
kb_wine_spawn "$installed/kestrelbar.exe"
bar_pid=$KB_WINE_PID
if ! bar=$(kb_wait_first 30 "bar window" find_bar); then
    kb_check "the installed bar comes up" false
    kb_finish
fi
kb_log "bar mapped $((($(date +%s%N) - started) / 1000000)) ms after the start"
kb_check "the installed bar comes up" true
kb_check "at its stored place (窓X dword 1500, 窓Y 3000 twips)" [ "$(kb_window_pos "$bar")" = "100 200" ]
button1_red() { [ "$(kb_pixel 128 210)" = FF0000 ]; }
kb_check "button 1 in its stored colour, red (a dword)" kb_wait_for 5 button1_red
sleep 0.5
import -silent -window root -crop 400x20+100+200 "$KB_WIN_BUILD/bar-windows.png" 2>/dev/null

# A click on button 1 hands its path to the shell, which runs the batch file.
kb_click_in "$bar" 28 10
kb_check "a click on button 1 opens its path through the shell" kb_wait_file "$marker" 15

# The hotkey under a Wine window: Wine reports keys to GetAsyncKeyState only while one of its
# windows has the X focus, so the window in front is notepad, focused by a click.
kb_wine_spawn notepad
if notepad=$(kb_wait_first 20 "notepad window" xdotool search --onlyvisible --class '^notepad\.exe$'); then
    xdotool windowmove "$notepad" 0 0 windowsize "$notepad" 700 400
    kb_wait_for 5 window_is "$notepad" "0 0"
    kb_click_in "$notepad" 300 300
    kb_check "notepad covers the bar" kb_wait_for 5 bar_covered
    xdotool keydown ctrl+m
    kb_check "Ctrl+M brings the bar in front of notepad" kb_wait_for 5 bar_in_front
    xdotool keyup ctrl+m
else
    kb_check "notepad starts" false
fi

# The settings dialog: the skin's information, read from the code page 932 file, titles the
# information box; OK writes every option into the registry.
kb_click_in "$bar" 370 10
if form3=$(wait_titled "Kestrelbar の設定"); then
    kb_check "the settings button opens the dialog" true
    kb_click_in "$form3" 366 198 # スキン情報
    if answer "$skin_name"; then
        kb_check "the skin information box carries the skin's name ($skin_name)" true
    else
        kb_check "the skin information box carries the skin's name ($skin_name)" false
        answer Kestrel # whatever box came instead, so the rest can go on
    fi
    kb_click_in "$form3" 279 326 # 常に手前で表示
    kb_click_in "$form3" 308 354 # OK
    kb_check "OK closes the dialog" kb_wait_gone "$form3"
    kb_check "OK writes Key" store_is Settings Key M
    kb_check "OK leaves UseCtrlKey's binary data, which it did not change" \
        store_type_is Settings UseCtrlKey REG_BINARY
    kb_check "OK writes FunctionKey" store_is Settings FunctionKey 0
    kb_check "OK writes CheckInterval" store_is Settings CheckInterval 50
    kb_check "OK writes FormTopMost from the box ticked from its default" \
        store_is Settings FormTopMost 1
    kb_check "OK writes Folder, the skin folder" store_is Settings Folder "$skin_folder"
else
    kb_check "the settings button opens the dialog" false
fi

# Dragged by its background, then ended through the icon's menu: Exit saves the new place.
read -r bx by <<<"$(kb_window_pos "$bar")"
# Wine hands the move to the window manager from where the pointer is when the program has
# handled the press, and only while the button is still down: a pointer that moves on at once
# leaves the bar a step behind, and a release on a fixed schedule can come before the move
# started. So the press gets time to arrive, and the button is let go once the bar has followed.
xdotool mousemove $((bx + 20)) $((by + 10)) mousedown 1
sleep 0.5
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((bx + 20 + step * 10)) $((by + 10 + step * 5))
    sleep 0.05
done
kb_wait_for 5 window_is "$bar" "160 230"
xdotool mouseup 1
kb_check "the bar is dragged by its background" kb_wait_for 5 window_is "$bar" "160 230"
if icon=$(kb_wait_first 10 "tray icon" find_icon); then
    kb_check "the icon is docked in the tray" true
    read -r ix iy <<<"$(kb_window_pos "$icon")"
    # On Windows the system's context-menu notification comes at the button's release, so the
    # menu is looked for once the button is up (the Linux tests see it while it is held).
    xdotool mousemove $((ix + 8)) $((iy + 8)) mousedown 3
    sleep 0.1
    xdotool mouseup 3
    menu=$(kb_wait_first 5 "menu" find_menu)
    kb_check "the right button on the icon opens the menu" [ -n "$menu" ]
    xdotool key x
    kb_check "Exit asks first and Return says Yes" answer Kestrel
    kb_check "Exit ends the program" kb_wait_for 10 is_gone "$bar_pid"
    kb_check "Exit writes 窓X" store_is Settings 窓X 2400
    kb_check "Exit writes 窓Y" store_is Settings 窓Y 3450
    kb_check "Exit writes DefPage" store_is Settings DefPage 1
else
    kb_check "the icon is docked in the tray" false
fi
kb_stop_bar_wine() { is_gone "$bar_pid" || { kill "$bar_pid"; kb_wait_for 5 is_gone "$bar_pid"; }; }
kb_stop_bar_wine

# --- The uninstaller: the program goes, the user's settings stay.
kb_check "the uninstaller runs silently" kb_wine "$installed/uninstall.exe" /S
# It copies itself out of the folder and runs from there, so the folder empties a moment later.
kb_check "the program's folder is gone" kb_wait_for 15 gone_path "$installed"
kb_check "the Start-menu shortcut is gone" [ ! -e "$start_menu/Kestrelbar.lnk" ]
no_apps_entry() { ! kb_wine_reg_get "$uninstall_key" DisplayName >/dev/null; }
kb_check "the Apps entry is gone" no_apps_entry
kb_check "the settings stay in the registry" store_is Settings 窓X 2400
kb_check "the buttons too" store_is Page1 AppPath1 "$(kb_wine_winpath "$work/open me.bat")"

# --- The zip: its folder runs on its own, from anywhere.
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
kb_check "the zip holds the program in a Kestrelbar folder" test -f "$work/unzipped/Kestrelbar/kestrelbar.exe"
kb_wine_spawn "$work/unzipped/Kestrelbar/kestrelbar.exe"
bar_pid=$KB_WINE_PID
unzipped_bar_placed() { local w; w=$(find_bar) && window_is "$w" "160 230"; }
kb_check "the unzipped bar comes up where the last run left it" kb_wait_for 30 unzipped_bar_placed
kb_stop_bar_wine

kb_finish
