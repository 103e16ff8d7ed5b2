# shellcheck shell=bash
# Shared set-up for running Windows programs under Wine: source tests/e2e/lib.sh, then this.
#
#   source "$KB_ROOT/tests/e2e/lib.sh"
#   source "$KB_ROOT/tests/wine/lib.sh"
#   kb_wine_start                      # Xvfb and the window manager, then a fresh Wine prefix
#   kb_wine some.exe ARGS...           # a Windows program, with the Qt and MinGW DLLs found
#   kb_wine reg query 'HKCU\Software\...'
#
# Environment: KB_QT_WINDOWS_PREFIX, the Qt for Windows (scripts/build-windows prints it); when
# it is unset, WINEPATH stays empty and a program finds only the DLLs beside it (a package).
# The prefix ($KB_E2E_DIR/wine) is new for every run and goes with the scratch folder: a
# 64-bit prefix that says Windows 10, shows no crash dialog (a crash would hang the run),
# installs no Mono or Gecko, writes no menu entries, maps Windows' Japanese font names to IPA
# Gothic, and runs with a Japanese locale, so that the ANSI code page is 932 as on a Japanese
# Windows (and reg prints in it). Wine hands a Windows program QT_* variables only as WINEQT_*:
# WINEQT_FORCE_STDERR_LOGGING=1 makes QtTest and qDebug print to standard error.
#
# Functions:
#   kb_wine_start [WxH]   the X server and window manager (kb_e2e_display), then the prefix
#   kb_wine_env           export the Wine environment alone (kb_wine_start calls it)
#   kb_wine PROGRAM ...   run PROGRAM (a .exe, or a Wine tool: reg, notepad) under wine64
#   kb_wine_path          print WINEPATH: the folders the DLLs come from
#   kb_wine_japanese_locale   print a LOCPATH folder holding ja_JP.UTF-8 (made once, cached)
#   kb_wine_spawn PROGRAM ...  run PROGRAM in the background (log wine.log); sets KB_WINE_PID
#   kb_wine_winpath UNIXPATH   print the Windows path of a Unix path (the Z: drive)
#   kb_wine_unix_path WINPATH  print the Unix path of a C: path inside the prefix
#   kb_wine_reg_get KEY VALUE  print a registry value's data (exit 1 when missing)

KB_WINE=${KB_WINE:-/usr/lib/wine/wine64}
# The server itself: Debian's wineserver wrapper adds -p0, which ends a persistent server.
KB_WINESERVER=${KB_WINESERVER:-/usr/lib/wine/wineserver64}
KB_WINE_PID=

kb_wine_japanese_locale() {
    local dir=${XDG_CACHE_HOME:-$HOME/.cache}/kestrelbar/locale
    # HOME may be the scratch folder's: the cache of the user who started the run.
    [ -n "${KB_WINE_CACHE:-}" ] && dir=$KB_WINE_CACHE/locale
    if [ ! -f "$dir/ja_JP.UTF-8/LC_CTYPE" ]; then
        mkdir -p "$dir"
        localedef -i ja_JP -f UTF-8 "$dir/ja_JP.UTF-8" >/dev/null 2>&1 || true
    fi
    echo "$dir"
}

kb_wine_path() {
    local qt=${KB_QT_WINDOWS_PREFIX:?KB_QT_WINDOWS_PREFIX names the Qt for Windows}
    local gcc
    gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    # Z: is the Unix root in every prefix.
    printf 'Z:%s;Z:%s;Z:%s' "${qt//\//\\}\\bin" "${gcc//\//\\}" '\usr\x86_64-w64-mingw32\lib'
}

kb_wine_env() {
    kb_e2e_scratch
    export WINEPREFIX=$KB_E2E_DIR/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEQT_FORCE_STDERR_LOGGING=1
    WINEPATH=
    [ -n "${KB_QT_WINDOWS_PREFIX:-}" ] && WINEPATH=$(kb_wine_path)
    export WINEPATH
    LOCPATH=$(kb_wine_japanese_locale)
    export LOCPATH
    if [ -f "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ]; then
        export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8
    fi
    # Wine records every font fontconfig lists when the prefix is made, and each Qt program
    # then reads them all at start: a few fonts, the Japanese ones among them.
    export FONTCONFIG_FILE=$KB_E2E_DIR/fonts.conf
    cat >"$FONTCONFIG_FILE" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$KB_E2E_DIR/fontconfig</cachedir>
</fontconfig>
CONF
}

kb_wine() {
    "$KB_WINE" "$@"
}

kb_wine_start() {
    local tool
    for tool in "$KB_WINE" "$KB_WINESERVER"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    KB_WINE_CACHE=${KB_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrelbar}
    kb_e2e_display "${1:-1280x800}"
    kb_wine_env
    # One server for the run, ended with the rest; the prefix's folder must exist first, or it
    # gives up and wineboot starts one that outlives the run. At the end it is asked to end
    # every program of this prefix (services and drivers Wine started with it), then the rest
    # of the clean-up runs.
    mkdir -p "$WINEPREFIX"
    "$KB_WINESERVER" -f -p >"$KB_E2E_DIR/wineserver.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    trap 'kb_wine_stop; kb_e2e_cleanup' EXIT
    local started=$SECONDS
    kb_wine wineboot --init >"$KB_E2E_DIR/wineboot.log" 2>&1
    # One import (each Wine program takes a while to start): Windows 10, no crash dialog, and
    # IPA Gothic for the Japanese fonts the dialogs and the program's labels ask for.
    local reg=$KB_E2E_DIR/prefix.reg
    {
        printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine]\r\n"Version"="win10"\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"%s"="IPAPGothic"\r\n' 'MS UI Gothic' 'MS PGothic' 'ＭＳ Ｐゴシック'
        printf '"%s"="IPAGothic"\r\n' 'MS Gothic' 'ＭＳ ゴシック'
    } | iconv -f UTF-8 -t UTF-16LE >"$reg"
    kb_wine regedit /S "$(kb_wine_winpath "$reg")" >>"$KB_E2E_DIR/wineboot.log" 2>&1 ||
        { echo "FAIL: the prefix's settings were refused" >&2; exit 1; }
    kb_log "Wine prefix $WINEPREFIX made in $((SECONDS - started)) s"
}

kb_wine_spawn() {
    "$KB_WINE" "$@" >>"$KB_E2E_DIR/wine.log" 2>&1 &
    KB_WINE_PID=$!
    KB_E2E_PIDS+=("$KB_WINE_PID")
}

kb_wine_winpath() { printf 'Z:%s' "${1//\//\\}"; }

kb_wine_unix_path() { # kb_wine_unix_path 'C:\Program Files\...'
    local path=$1 drive
    drive=${path:0:1}
    drive=${drive,,}
    path=${path:2}
    printf '%s/dosdevices/%s:%s' "$WINEPREFIX" "$drive" "${path//\\//}"
}

# reg query prints "    NAME    REG_SZ    DATA" in the console's code page (932 here); data
# is the rest of the line after the type.
kb_wine_reg_get() { # kb_wine_reg_get KEY VALUE
    local out name
    out=$(kb_wine reg query "$1" /v "$2" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r') ||
        return 1
    name=$(sed 's/[][\.*^$/]/\\&/g' <<<"$2")
    sed -n "s/^ *$name \{4\}REG_[A-Z_]*\( \{4\}\)\{0,1\}//p" <<<"$out" | grep -m 1 ''
}

kb_wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && timeout 10 "$KB_WINESERVER" -k 2>/dev/null
    return 0
}
