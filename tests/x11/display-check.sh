#!/usr/bin/env bash
# When Qt cannot open a window, the program fails with status 1, not a core
# dump. If the display is to blame it says so in one line of its own; else
# Qt's own words go through. Run by with-x.sh: the server it brings is the
# display that does answer.
set -uo pipefail
program=$1
status=0

# expect DESCRIPTION LINES PATTERN ABSENT ENV...: the program, its
# environment changed by ENV (env's arguments, options first), ends with
# status 1 and says PATTERN and not ABSENT, in LINES lines ("any": any number).
expect() {
    local what=$1 lines=$2 pattern=$3 absent=$4
    shift 4
    local out code count
    out=$(env "$@" "$program" 2>&1)
    code=$?
    count=$(printf '%s\n' "$out" | grep -cv '^QStandardPaths:')
    if [ "$code" -ne 1 ] || { [ "$lines" != any ] && [ "$count" -ne "$lines" ]; } ||
        ! printf '%s\n' "$out" | grep -qF -- "$pattern" || printf '%s\n' "$out" | grep -qF -- "$absent"; then
        echo "FAIL: $what: expected status 1 and $lines line(s) saying «$pattern», without «$absent»;"
        echo "  saw status $code and $count line(s):"
        printf '%s\n' "$out" | sed 's/^/    /'
        status=1
    else
        echo "ok: $what"
    fi
}

expect "no display set" 1 "neither DISPLAY nor WAYLAND_DISPLAY is set" "Qt platform plugin" \
    -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
expect "an X display that cannot be reached" 1 "the display :9999 cannot be reached" "Qt platform plugin" \
    -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999
expect "a Wayland display that cannot be reached" 1 "the display clipsdocs-nowhere cannot be reached" \
    "Qt platform plugin" -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=clipsdocs-nowhere
# The server runs, but DISPLAY names a screen it has not, or takes a form
# that leads nowhere: our line, not Qt's advice to reinstall.
number=${DISPLAY#*:}
number=${number%%.*}
expect "a running server, a screen it has not" 1 "the display :$number.7 has no screen 7" "Qt platform plugin" \
    -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$number.7"
expect "unix:display.screen, a screen it has not" 1 "the display unix:$number.3 has no screen 3" \
    "Qt platform plugin" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="unix:$number.3"
expect "a host that serves no display" 1 "the display 127.0.0.1:9999 cannot be reached" "Qt platform plugin" \
    -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=127.0.0.1:9999
expect "a DISPLAY that is no display's name" 1 "the display not-a-display cannot be reached" "Qt platform plugin" \
    -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=not-a-display
expect "no such platform plugin, the display up" any 'Could not find the Qt platform plugin "bogus"' \
    "cannot be reached" QT_QPA_PLATFORM=bogus
exit $status
