#!/usr/bin/env bash
# Faults around the program: without a session bus it works all the same;
# when the X server goes away it ends, without hanging or dumping core.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1

# Run by with-x.sh with NO_SESSION_BUS=1.
[ -z "${DBUS_SESSION_BUS_ADDRESS+set}" ] || fail "DBUS_SESSION_BUS_ADDRESS is set; this test wants no session bus"
start_program "$program"
open_bar_command 4  # Помощь
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
open_file_dialog 1
xdotool key Escape
echo "ok: without a session bus the window, its dialogs and the file dialog work"

# The X server goes away under the running program, without a word: killed
# outright, it leaves its socket and lock behind, which are ours to remove.
display=${DISPLAY#:}
kill -KILL "$XVFB_PID"
rm -f "/tmp/.X11-unix/X${display%%.*}" "/tmp/.X${display%%.*}-lock"
wait_exit "$PROGRAM_PID" $HANG
[ "$EXIT_STATUS" != "still running" ] || fail "the program hung when the X server went away"
[ "$EXIT_STATUS" -lt 128 ] || fail "the program died of signal $((EXIT_STATUS - 128))"
echo "ok: the program ends with status $EXIT_STATUS when the X server goes away"
