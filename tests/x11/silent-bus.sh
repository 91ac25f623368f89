#!/usr/bin/env bash
# A session bus that takes connections and never answers (a hung bus daemon,
# or one starved on a loaded machine): the window shows all the same, within
# seconds, and works; only the screen reader is not reached this run.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
work=$(mktemp -d)
bus_pid=
trap '[ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT

python3 -c '
import socket, sys
bus = socket.socket(socket.AF_UNIX)
bus.bind(sys.argv[1])
bus.listen(16)
taken = []
while True:
    taken.append(bus.accept()[0])
' "$work/bus" &
bus_pid=$!
eventually $HANG '[ -S "$work/bus" ]' || fail "the silent bus did not start"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus

start_program "$program"
echo "ok: the window shows with a session bus that never answers"
open_bar_command 4  # Помощь
close_dialog "$(window_named clipsdocs)" Return
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "Выход ends the program with status 0" 0 "$EXIT_STATUS"
