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

expected=(bin/kestrelbar share/applications/kestrelbar.desktop
    share/kestrelbar/autostart/kestrelbar.desktop)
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
