#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a user gets from it: the
# files in their places, desktop entries that validate, a Debian package holding the same
# files, and the installed program starting on a display of its own and mapping its window.
set -uo pipefail

: "${KB_BUILD:?KB_BUILD must name the build folder}"
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

prefix=$work/prefix
if cmake --install "$KB_BUILD" --prefix "$prefix" >"$work/install.log" 2>&1; then
    pass "cmake --install into a temporary prefix"
else
    fail "cmake --install into a temporary prefix"
    cat "$work/install.log"
    exit 1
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
        deb=$(ls "$work"/package/kestrelbar_*.deb 2>/dev/null | head -n 1)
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
mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
if ! wait_for 10 test -s "$work/display"; then
    fail "Xvfb starts"
    exit 1
fi
display=":$(head -n 1 "$work/display")"
export DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_DIRS="$prefix/share:/usr/share"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if command -v icewm >/dev/null; then
    icewm >"$work/icewm.log" 2>&1 &
    pids+=($!)
fi

"$prefix/bin/kestrelbar" >"$work/kestrelbar.log" 2>&1 &
bar_pid=$!
pids+=("$bar_pid")
has_window() { xdotool search --onlyvisible --class kestrelbar >/dev/null 2>&1; }
if wait_for 20 has_window; then
    pass "the installed program maps a window of class kestrelbar"
else
    fail "the installed program maps a window of class kestrelbar"
    cat "$work/kestrelbar.log"
fi
sleep 0.5 # long enough for a crash right after the first window to show
if kill -0 "$bar_pid" 2>/dev/null; then
    pass "the installed program keeps running"
else
    fail "the installed program keeps running"
    cat "$work/kestrelbar.log"
fi
kill "$bar_pid" 2>/dev/null

echo "test_install: $failures failed"
[ "$failures" -eq 0 ]
