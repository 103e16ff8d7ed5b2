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
# Every Windows program here, the bar included, is run by Wine's loader; the store is the
# prefix's registry, read and written with reg.
KB_BIN=$KB_WINE KB_STORE_TOOL=$KB_WINE
kb_e2e_start 1024x768
kb_wine_prefix

store='HKCU\Software\VB and VBA Program Settings\Kestrelbar'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrelbar'
program_dir='C:\Program Files\Kestrelbar'
installed=$(kb_wine_path "$program_dir")
start_menu=$(kb_wine_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')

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
    printf '[%s\\Settings]\r\n"窓X"="1500"\r\n"窓Y"="3000"\r\n"Folder"="%s"\r\n\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}" "${skin_folder//\\/\\\\}"
    printf '[%s\\Page1]\r\n"AppName1"="開く"\r\n"AppPath1"="%s"\r\n"BtnColor1"="255"\r\n' \
        "${store/HKCU/HKEY_CURRENT_USER}" "$(kb_wine_winpath "$work/open me.bat" | sed 's/\\/\\\\/g')"
} | iconv -f UTF-8 -t UTF-16LE >"$work/store.reg"
kb_check "the store is seeded in the registry" \
    kb_wine regedit /S "$(kb_wine_winpath "$work/store.reg")"
kb_check "and reads back (窓X)" [ "$(kb_wine_reg_get "$store\\Settings" 窓X)" = 1500 ]

# --- The installed bar.
# Wine names a window's class after its program; the bar is the 400 x 20 one titled
# Kestrelbar.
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
is_gone() { ! kill -0 "$1" 2>/dev/null; }

started=$(date +%s%N)
kb_wine_start "$installed/kestrelbar.exe"
bar_pid=$KB_WINE_PID
if ! bar=$(kb_wait_first 30 "bar window" find_bar); then
    kb_check "the installed bar comes up" false
    kb_finish
fi
kb_log "bar mapped $((($(date +%s%N) - started) / 1000000)) ms after the start"
kb_check "the installed bar comes up" true
kb_check "at its stored place (窓X 1500, 窓Y 3000 twips)" [ "$(kb_window_pos "$bar")" = "100 200" ]
kb_check "button 1 in its stored colour, red" [ "$(kb_pixel 128 210)" = FF0000 ]

