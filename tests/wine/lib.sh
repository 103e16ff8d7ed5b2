# shellcheck shell=bash
# Wine for the tests of the Windows build, on top of tests/e2e/lib.sh (source that first):
# a fresh 64-bit prefix in the scratch folder, set up as a Japanese Windows 10.
#
#   source tests/e2e/lib.sh; source tests/wine/lib.sh
#   kb_e2e_start                  # Xvfb and icewm: Wine waits 2 s on every hide without one
#   kb_wine_prefix                # make $WINEPREFIX, start its server
#   kb_wine reg query 'HKCU\Software\...'
#
# The prefix: Windows 10; code page 932 (GetACP) from a ja_JP.UTF-8 locale made with localedef
# into the scratch folder, so the machine's locales are not touched; no crash dialog (it would
# hang a run); no Mono or Gecko installer, no menu entries written into HOME; the fonts of
# tests/wine/fonts.conf, with the Japanese Windows font names mapped to IPA Gothic. The
# server runs for the whole script and goes with the script's clean-up, taking every Wine
# program with it.
#
# Functions:
#   kb_wine_prefix            make the prefix (about 10 s)
#   kb_wine PROGRAM ARGS...   run a Windows program (a Windows or Unix path, or a built-in
#                             such as reg, notepad) in the foreground, at most 60 s
#   kb_wine_start PROGRAM ARGS... the same in the background; sets KB_WINE_PID
#   kb_wine_reg_get KEY VALUE print a registry value's data (exit 1 when missing)
#   kb_wine_reg_set KEY VALUE DATA  write a REG_SZ value
#   kb_wine_path WINPATH      print the Unix path of a Windows path inside the prefix

KB_WINE=${KB_WINE:-/usr/lib/wine/wine64}
KB_WINESERVER=${KB_WINESERVER:-/usr/lib/wine/wineserver64}
KB_WINE_PID=
KB_WINE_LOCALE=()

kb_wine_env() {
    kb_e2e_scratch
    export WINEARCH=win64 WINEPREFIX=$KB_E2E_DIR/wine WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export FONTCONFIG_FILE=$KB_E2E_ROOT/tests/wine/fonts.conf
    # QtTest writes to a console only; Wine hands QT_* on to Windows programs as WINEQT_*.
    export WINEQT_FORCE_STDERR_LOGGING=1
    local locales=$KB_E2E_DIR/locale
    if [ ! -d "$locales/ja_JP.UTF-8" ]; then
        mkdir -p "$locales"
        localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null ||
            [ -d "$locales/ja_JP.UTF-8" ] || {
            echo "FAIL: localedef could not make ja_JP.UTF-8 (package locales)" >&2
            exit 1
        }
    fi
    # Only for Wine: the script's own shell keeps its locale (it could not load this one).
    KB_WINE_LOCALE=(env "LOCPATH=$locales" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
}

kb_wine_prefix() {
    kb_wine_env
    local tool
    for tool in "$KB_WINE" "$KB_WINESERVER"; do
        [ -x "$tool" ] || { echo "FAIL: $tool is not installed (package wine64)" >&2; exit 1; }
    done
    mkdir -p "$WINEPREFIX"
    "${KB_WINE_LOCALE[@]}" "$KB_WINESERVER" -f -p >"$KB_E2E_DIR/wineserver.log" 2>&1 &
    KB_E2E_PIDS+=($!)
    if ! timeout 120 "${KB_WINE_LOCALE[@]}" "$KB_WINE" wineboot --init >"$KB_E2E_DIR/wineboot.log" 2>&1; then
        echo "FAIL: wineboot could not make the prefix (see below)" >&2
        tail -n 20 "$KB_E2E_DIR/wineboot.log" >&2
        exit 1
    fi
    local reg=$KB_E2E_DIR/prefix.reg
    {
        printf '\xef\xbb\xbf'
        cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine]
"Version"="win10"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS UI Gothic"="IPAPGothic"
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"MS PGothic"="IPAPGothic"
"MS Gothic"="IPAGothic"
REG
    } | iconv -f UTF-8 -t UTF-16LE >"$reg"
    if ! kb_wine regedit /S "$(kb_wine_winpath "$reg")" >>"$KB_E2E_DIR/wineboot.log" 2>&1; then
        echo "FAIL: the prefix's settings were refused" >&2
        exit 1
    fi
    kb_log "Wine prefix $WINEPREFIX ($("$KB_WINE" --version))"
}

kb_wine() { timeout 60 "${KB_WINE_LOCALE[@]}" "$KB_WINE" "$@"; }

kb_wine_start() {
    "${KB_WINE_LOCALE[@]}" "$KB_WINE" "$@" >>"$KB_E2E_DIR/wine.log" 2>&1 &
    KB_WINE_PID=$!
    KB_E2E_PIDS+=("$KB_WINE_PID")
}

# Unix path to the Z: drive Wine maps to /.
kb_wine_winpath() { printf 'Z:%s' "${1//\//\\}"; }

kb_wine_path() { # kb_wine_path 'C:\Program Files\...'
    local path=$1 drive
    drive=${path:0:1}
    drive=${drive,,}
    path=${path:2}
    printf '%s/dosdevices/%s:%s' "$WINEPREFIX" "$drive" "${path//\\//}"
}

# reg query prints "    NAME    REG_SZ    DATA" in the console's code page (932 here); data
# is read as the rest of the line after the type.
kb_wine_reg_get() { # kb_wine_reg_get KEY VALUE
    local out
    out=$(kb_wine reg query "$1" /v "$2" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r') ||
        return 1
    sed -n "s/^ *$(kb_sed_quote "$2") \{4\}REG_[A-Z_]*\( \{4\}\)\{0,1\}//p" <<<"$out" | head -n 1 |
        grep -m 1 '' || return 1
}

kb_wine_reg_set() { # kb_wine_reg_set KEY VALUE DATA
    kb_wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1
}

kb_sed_quote() { sed 's/[][\.*^$/]/\\&/g' <<<"$1"; }
