#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a user gets from it: the
# files in their places, desktop entries that validate, a Debian package holding the same
# files, and the installed program starting on a display of its own and mapping its window.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
source_dir=$KB_E2E_ROOT
pass() { kb_check "$1" true; }
fail() { kb_check "$1" false; }
# The installing and packaging need no X server; it starts for the installed program below.
kb_e2e_scratch
work=$KB_E2E_DIR

prefix=$work/prefix
if cmake --install "$KB_BUILD" --prefix "$prefix" >"$work/install.log" 2>&1; then
    pass "cmake --install into a temporary prefix"
else
    fail "cmake --install into a temporary prefix"
    cat "$work/install.log"
    kb_finish
fi

metainfo=share/metainfo/org.kestrelbar.Kestrelbar.metainfo.xml
expected=(bin/kestrelbar share/applications/kestrelbar.desktop
    share/kestrelbar/autostart/kestrelbar.desktop share/man/man1/kestrelbar.1.gz "$metainfo"
    share/doc/kestrelbar/copyright share/doc/kestrelbar/changelog.Debian.gz
    share/icons/hicolor/256x256/apps/kestrelbar.png)
for png in "$source_dir"/resources/icons/kestrelbar-*.png; do
    [ -e "$png" ] || continue
    size=$(basename "$png" .png)
    size=${size#kestrelbar-}
    expected+=("share/icons/hicolor/${size}x${size}/apps/kestrelbar.png")
done
[ -d "$source_dir/docs/help" ] && expected+=(share/kestrelbar/help)
for file in "${expected[@]}"; do
    if [ -e "$prefix/$file" ]; then pass "installed $file"; else fail "installed $file"; fi
done
if [ -x "$prefix/bin/kestrelbar" ]; then pass "the program is executable"; else fail "the program is executable"; fi

# The installed program must not lean on the build tree for its libraries.
if readelf -d "$prefix/bin/kestrelbar" 2>/dev/null | grep -iE 'rpath|runpath' | grep -qF "$KB_BUILD"; then
    fail "the installed program carries no run path into the build tree"
else
    pass "the installed program carries no run path into the build tree"
fi

for entry in share/applications/kestrelbar.desktop share/kestrelbar/autostart/kestrelbar.desktop; do
    if out=$(desktop-file-validate "$prefix/$entry" 2>&1) && [ -z "$out" ]; then
        pass "desktop-file-validate accepts $entry"
    else
        fail "desktop-file-validate accepts $entry: $out"
    fi
    for line in 'Exec=kestrelbar' 'Icon=kestrelbar' 'Name[ja]=' 'Comment[ja]='; do
        if grep -qF "$line" "$prefix/$entry"; then pass "$entry has $line"; else fail "$entry has $line"; fi
    done
done
if grep -qx 'Categories=Utility;' "$prefix/share/applications/kestrelbar.desktop"; then
    pass "the menu entry is filed under Utility"
else
    fail "the menu entry is filed under Utility"
fi

# The software centres' description: valid, naming the menu entry, for the version the
# program reports.
if out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1); then
    pass "appstreamcli validate accepts $metainfo"
else
    fail "appstreamcli validate accepts $metainfo: $out"
fi
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kestrelbar" --version)
if grep -qF "<release version=\"${version#kestrelbar }\"" "$prefix/$metainfo" &&
    grep -qF '<launchable type="desktop-id">kestrelbar.desktop</launchable>' "$prefix/$metainfo"; then
    pass "the metadata names this release ($version) and the menu entry"
else
    fail "the metadata names this release ($version) and the menu entry"
fi

# --help and --version answer on standard output before any display is looked for (none is
# set here, which would otherwise end the program with status 1).
for option in --help --version; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kestrelbar" ignored "$option" \
        >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" = 0 ] && [ -s "$work/out" ] && [ ! -s "$work/err" ]; then
        pass "kestrelbar $option answers on standard output with status 0"
    else
        fail "kestrelbar $option answers on standard output with status 0 ($status: $(cat "$work/err"))"
    fi
done
if head -n 1 "$work/out" | grep -qE '^kestrelbar [0-9]+\.[0-9]+\.[0-9]+$'; then
    pass "the version line is the name and the version"
else
    fail "the version line is the name and the version: $(cat "$work/out")"
fi
if MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/kestrelbar.1.gz" 2>"$work/man.err" |
    grep -q -- '--version' && [ ! -s "$work/man.err" ]; then
    pass "the manual page reads without warnings and lists the options"
else
    fail "the manual page reads without warnings and lists the options: $(cat "$work/man.err")"
fi

# Hardened as Debian builds its programs: position independent, relocations read-only and
# bound at start, checked string calls, a stack protector.
program=$prefix/bin/kestrelbar
if [[ $(readelf -h "$program") == *"Type:"*"DYN"* ]]; then pass "the program is position independent"; else fail "the program is position independent"; fi
if [[ $(readelf -l "$program") == *GNU_RELRO* && $(readelf -d "$program") == *BIND_NOW* ]]; then
    pass "its relocations are read-only and bound at start"
else
    fail "its relocations are read-only and bound at start"
fi
symbols=$(readelf --dyn-syms -W "$program")
if grep -qE '__[a-z]+_chk@' <<<"$symbols" && grep -qF __stack_chk_fail <<<"$symbols"; then
    pass "it calls the checked string functions and has a stack protector"
else
    fail "it calls the checked string functions and has a stack protector"
fi

# The Debian package holds what the install rules put in the prefix.
if [ -f "$KB_BUILD/CPackConfig.cmake" ] && command -v dpkg-deb >/dev/null; then
    if cpack -G DEB --config "$KB_BUILD/CPackConfig.cmake" -B "$work/package" \
        >"$work/cpack.log" 2>&1; then
        pass "cpack -G DEB builds a package"
        deb=$(find "$work/package" -maxdepth 1 -name "kestrelbar_*.deb" | head -n 1)
        listing=$(dpkg-deb -c "$deb" 2>&1)
        for file in "${expected[@]}"; do
            if grep -qF "./usr/$file" <<<"$listing"; then pass "package holds /usr/$file"; else fail "package holds /usr/$file"; fi
        done
        if dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6; then
            pass "package depends on the Qt it was built against"
        else
            fail "package depends on the Qt it was built against"
        fi
        # Without a Japanese font every label is a box; without Qt's translations its dialogs
        # speak English.
        depends=$(dpkg-deb -f "$deb" Depends)
        for dependency in 'fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic' \
            qt6-translations-l10n; do
            if grep -qF "$dependency" <<<"$depends"; then pass "package depends on $dependency"; else fail "package depends on $dependency"; fi
        done
        for recommended in qt6-wayland libqt6svg6; do
            if dpkg-deb -f "$deb" Recommends | grep -qw "$recommended"; then
                pass "package recommends $recommended"
            else
                fail "package recommends $recommended"
            fi
        done
        # What Debian would refuse or frown at: lintian's errors and warnings.
        if command -v lintian >/dev/null; then
            tags=$(lintian --display-level '>=warning' "$deb" 2>/dev/null | grep -E '^[EW]: ')
            if [ -z "$tags" ]; then pass "lintian finds no error or warning"; else fail "lintian finds no error or warning: $tags"; fi
        else
            fail "lintian is installed (scripts/packages.txt)"
        fi
    else
        fail "cpack -G DEB builds a package"
        tail -n 20 "$work/cpack.log"
    fi
fi

# The installed program on a display of its own, with a window manager and a store of its own.
export KB_BIN=$prefix/bin/kestrelbar
export XDG_DATA_DIRS="$prefix/share:/usr/share"
kb_e2e_start
kb_start_bar
if kb_wait_window Form1 20 >/dev/null; then
    pass "the installed program maps its bar, a window of class kestrelbar"
else
    fail "the installed program maps its bar, a window of class kestrelbar"
fi
sleep 0.5 # long enough for a crash right after the first window to show
if kill -0 "$KB_BAR_PID" 2>/dev/null; then
    pass "the installed program keeps running"
else
    fail "the installed program keeps running"
fi

kb_finish
