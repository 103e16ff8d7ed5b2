# shellcheck shell=bash
# Shared set-up for running Windows programs under Wine: source tests/e2e/lib.sh, then this.
#
#   source "$KB_ROOT/tests/e2e/lib.sh"
#   source "$KB_ROOT/tests/wine/lib.sh"
#   kb_wine_start                      # Xvfb and the window manager, then a fresh Wine prefix
#   kb_wine some.exe ARGS...           # a Windows program, with the Qt and MinGW DLLs found
#   kb_wine reg query 'HKCU\Software\...'
#
# Environment: KB_QT_WINDOWS_PREFIX, the Qt for Windows (scripts/build-windows prints it).
# The prefix ($KB_E2E_DIR/wine) is new for every run and goes with the scratch folder: a
# 64-bit prefix that says Windows 10, shows no crash dialog (a crash would hang the run),
# installs no Mono or Gecko, and runs with a Japanese locale, so that the ANSI code page is
# 932 as on a Japanese Windows. Wine hands a Windows program QT_* variables only as WINEQT_*:
# WINEQT_FORCE_STDERR_LOGGING=1 makes QtTest and qDebug print to standard error.
#
# Functions:
#   kb_wine_start [WxH]   the X server and window manager (kb_e2e_display), then the prefix
#   kb_wine_env           export the Wine environment alone (kb_wine_start calls it)
#   kb_wine PROGRAM ...   run PROGRAM (a .exe, or a Wine tool: reg, notepad) under wine64
#   kb_wine_path          print WINEPATH: the folders the DLLs come from
#   kb_wine_japanese_locale   print a LOCPATH folder holding ja_JP.UTF-8 (made once, cached)

KB_WINE=${KB_WINE:-/usr/lib/wine/wine64}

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
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEQT_FORCE_STDERR_LOGGING=1
    WINEPATH=$(kb_wine_path)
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
    for tool in "$KB_WINE" wineserver; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    KB_WINE_CACHE=${KB_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrelbar}
    kb_e2e_display "${1:-1280x800}"
    kb_wine_env
    # One server for the run, ended by its process id with the rest.
    wineserver -f -p >"$KB_E2E_DIR/wineserver.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    local started=$SECONDS
    kb_wine wineboot --init >"$KB_E2E_DIR/wineboot.log" 2>&1
    kb_wine winecfg /v win10 >>"$KB_E2E_DIR/wineboot.log" 2>&1
    kb_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >>"$KB_E2E_DIR/wineboot.log" 2>&1
    # One font for the dialogs that ask for Windows' own Japanese one.
    kb_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ \
        /d IPAPGothic /f >>"$KB_E2E_DIR/wineboot.log" 2>&1
    kb_log "Wine prefix $WINEPREFIX made in $((SECONDS - started)) s"
}
