#!/usr/bin/env bash
# Without a display the program says so in one line and fails, instead of
# aborting with a core dump.
set -uo pipefail
program=$1
status=0

expect_one_line() {  # DESCRIPTION PATTERN ENV...
    local what=$1 pattern=$2
    shift 2
    local out code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1)
    code=$?
    if [ "$code" -ne 1 ] || [ "$(printf '%s\n' "$out" | grep -cv '^QStandardPaths:')" -ne 1 ] ||
        ! printf '%s\n' "$out" | grep -q -- "$pattern"; then
        echo "FAIL: $what: status $code, output:"
        printf '%s\n' "$out" | sed 's/^/    /'
        status=1
    else
        echo "ok: $what"
    fi
}

expect_one_line "no display set" "neither DISPLAY nor WAYLAND_DISPLAY is set"
expect_one_line "a display that cannot be reached" "the display :9999 cannot be reached" DISPLAY=:9999
exit $status
