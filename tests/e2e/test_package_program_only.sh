#!/usr/bin/env bash
# Installing and packaging work after building the program alone (`cmake --build build
# --target kestrelbar`): what the install rules install is built with the program.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_e2e_scratch
work=$KB_E2E_DIR

# As a build tree in which only the program was ever built: none of the generated documents.
rm -f "$KB_BUILD/installed/kestrelbar.1.gz" "$KB_BUILD/installed/changelog.Debian.gz"
kb_check "cmake --build --target kestrelbar" \
    cmake --build "$KB_BUILD" --target kestrelbar >"$work/build.log" 2>&1
if cpack -G DEB --config "$KB_BUILD/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    kb_check "cpack -G DEB builds a package" true
    dpkg-deb -c "$work"/package/kestrelbar_*.deb >"$work/contents"
    for file in ./usr/share/man/man1/kestrelbar.1.gz ./usr/share/doc/kestrelbar/changelog.Debian.gz; do
        kb_check "the package holds $file" grep -qF " $file" "$work/contents"
    done
else
    kb_check "cpack -G DEB builds a package" false
    tail -n 5 "$work/cpack.log"
fi
kb_check "cmake --install into a temporary prefix" \
    cmake --install "$KB_BUILD" --prefix "$work/prefix" >"$work/install.log" 2>&1
kb_finish
