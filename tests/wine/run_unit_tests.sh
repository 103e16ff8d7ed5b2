#!/usr/bin/env bash
# Runs the unit tests of a Windows build under Wine, as ctest runs them (the toolchain names
# wine64 as the emulator), on a private X server with a window manager and a fresh prefix.
#   KB_WIN_BUILD          the Windows build folder (default build-windows/ of this checkout)
#   KB_QT_WINDOWS_PREFIX  the Qt for Windows it was built with
#   KB_CTEST_ARGS         more arguments for ctest (-R test_skins, -j 2)
set -euo pipefail
KB_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$KB_ROOT/tests/e2e/lib.sh"
source "$KB_ROOT/tests/wine/lib.sh"

build=${KB_WIN_BUILD:-$KB_ROOT/build-windows}
[ -f "$build/CTestTestfile.cmake" ] || { echo "FAIL: no Windows build at $build" >&2; exit 1; }
kb_wine_start
status=0
# shellcheck disable=SC2086 # the extra arguments are words
ctest --test-dir "$build" --output-on-failure --timeout 300 ${KB_CTEST_ARGS:-} || status=$?
exit "$status"
