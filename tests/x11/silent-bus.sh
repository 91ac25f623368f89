#!/usr/bin/env bash
# A session bus that takes connections and never answers (a hung bus daemon,
# or one starved on a loaded machine): the window shows all the same, within
# seconds, and works; only the screen reader is not reached this run. A
# console program still starts in its terminal (whether a screen reader runs
# is asked of that bus first), and the window answers meanwhile and after.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
work=$(mktemp -d)
chmod 755 "$work"
bus_pid=
started=()  # the console program and its terminal, by PID
trap 'stop_ours "${started[@]}" $bus_pid; rm -rf "$work"' EXIT
mkdir "$work/home"
own_terminal "$work/bin" /usr/bin/xterm
cp "$fixtures/recorder_console" "$work/console"
export HOME="$work/home" CLIPSDOCS_RECORD="$work/record"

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

choose_file 1 "$work/console"
eventually $HANG '[ -s "$work/record" ]' ||
    fail "the console program did not start in a terminal; the program waits here: $(thread_stacks "$PROGRAM_PID")"
recorder=$(recorded "$work/record" pid)
started+=("$recorder" "$(recorded_terminal "$work/record")")
echo "ok: a console program starts in its terminal with a session bus that never answers"
kill "$recorder"
open_bar_command 4  # the window still answers
close_dialog "$(window_named clipsdocs)" Return
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "Выход ends the program with status 0" 0 "$EXIT_STATUS"
