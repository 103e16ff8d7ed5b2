#!/usr/bin/env bash
# The command line on a desktop: -h is --help; an unknown option, Qt's own included, is named
# on standard error with the usage line, ends with status 2 and shows no bar.
# e2e window managers: icewm
source "$(dirname "$0")/lib.sh"
kb_e2e_start

usage='Usage: kestrelbar [-h | --help | --version]'
# A bar that started would run on until the timeout ends it with status 124.
run() { # run ARGS...: status, standard output and error of one start, at most 10 s
    status=0
    (cd "$KB_E2E_DIR/cwd" && timeout 10 "$KB_BIN" "$@") >"$KB_E2E_DIR/out" 2>"$KB_E2E_DIR/err" ||
        status=$?
}

for option in -h --help; do
    run "$option"
    kb_check "$option: status 0 (got $status)" [ "$status" = 0 ]
    kb_check "$option: the usage line first" [ "$(head -n 1 "$KB_E2E_DIR/out")" = "$usage" ]
    kb_check "$option: nothing on standard error" [ ! -s "$KB_E2E_DIR/err" ]
done
kb_check "--help names what happens to Qt's own options" \
    grep -q "Qt's own included: instead of" "$KB_E2E_DIR/out"

# ARGUMENTS|the option named
for row in '--bogus|--bogus' '-x|-x' '-platform offscreen|-platform' 'file.txt -display :9|-display'; do
    IFS='|' read -r arguments named <<<"$row"
    # shellcheck disable=SC2086 # the arguments are words
    run $arguments
    kb_check "$arguments: status 2 (got $status)" [ "$status" = 2 ]
    kb_check "$arguments: the option named, then the usage line" \
        [ "$(cat "$KB_E2E_DIR/err")" = "kestrelbar: unknown option $named"$'\n'"$usage" ]
    kb_check "$arguments: nothing on standard output" [ ! -s "$KB_E2E_DIR/out" ]
done
kb_finish
