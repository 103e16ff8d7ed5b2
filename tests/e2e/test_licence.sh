#!/usr/bin/env bash
# The licence is the MIT (Expat) one, with the same text in LICENSE, in the package's copyright
# file and by name in the AppStream description; a build given the project's own addresses
# carries them into the about box and the package, and none is left at example.org.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_e2e_scratch
work=$KB_E2E_DIR
root=$KB_E2E_ROOT

kb_check "LICENSE at the top of the tree" test -s "$root/LICENSE"
kb_check "LICENSE is the MIT licence" grep -qx 'MIT License' "$root/LICENSE"
# The copyright file's stand-alone "License: Expat" paragraph, its folding undone.
awk 'prev == "" && $0 == "License: Expat" { on = 1; prev = $0; next }
    on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print } { prev = $0 }' \
    "$root/packaging/debian/copyright" >"$work/copyright-text"
tail -n +5 "$root/LICENSE" >"$work/license-text"
kb_check "the copyright file carries LICENSE's text" cmp -s "$work/copyright-text" "$work/license-text"
kb_check "and says Expat for every file" \
    bash -c "grep -A2 -x 'Files: \*' '$root/packaging/debian/copyright' | grep -qx 'License: Expat'"
kb_check "the AppStream description names MIT" \
    grep -qF '<project_license>MIT</project_license>' "$root/packaging/freedesktop/kestrelbar.metainfo.xml.in"

# A build with a real home, as the README says to configure one.
home=https://kestrelbar.example.net/
mail=maintainers@kestrelbar.example.net
build=$work/build
if cmake -S "$root" -B "$build" -G Ninja -DKB_BENCH=OFF -DKB_HOMEPAGE=$home \
    -DKB_CONTACT_MAIL=mailto:$mail >"$work/configure.log" 2>&1; then
    kb_check "configuring with the two addresses" true
    kb_check "the about box's links" bash -c "grep -F -- '-DKB_HOMEPAGE=' '$build/compile_commands.json' |
        grep -F '$home' | grep -qF 'mailto:$mail'"
    kb_check "the copyright file's Source" grep -qx "Source: $home" "$build/installed/copyright"
    kb_check "the copyright file's Upstream-Contact" \
        grep -qx "Upstream-Contact: Kestrelbar maintainers <$mail>" "$build/installed/copyright"
    kb_check "the package's Maintainer" \
        grep -qF "set(CPACK_PACKAGE_CONTACT \"Kestrelbar maintainers <$mail>\")" "$build/CPackConfig.cmake"
    kb_check "the package's Homepage" \
        grep -qF "set(CPACK_PACKAGE_HOMEPAGE_URL \"$home\")" "$build/CPackConfig.cmake"
    kb_check "the AppStream homepage" grep -qF "<url type=\"homepage\">$home</url>" \
        "$build/installed/org.kestrelbar.Kestrelbar.metainfo.xml"
    kb_check "no example.org left in what is installed" \
        bash -c "! grep -rl example.org '$build/installed' '$build/CPackConfig.cmake'"
else
    kb_check "configuring with the two addresses" false
    tail -n 20 "$work/configure.log"
fi
kb_finish
