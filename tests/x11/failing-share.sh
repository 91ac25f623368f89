#!/usr/bin/env bash
# failing-share.sh PROGRAM FIXTURES: a share that fails rather than hangs
# (the tests' own FUSE file system, told which calls fail with which errno),
# and files that are no regular files, chosen in the real window under a
# Russian locale. Each is told in a message box captioned with its name
# (its words are checked by tst_failures; the screenshots show them), and
# nothing is started: no terminal, no application, no child of the program.
# A folder whose reading fails is entered and says why under its list.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
require_fuse
work=$(mktemp -d)
server_pid=
socket_pid=
cleanup() {
    umount -l "$work/mount" 2>/dev/null || true
    [ -z "$server_pid" ] || stop_ours -KILL "$server_pid"
    [ -z "$socket_pid" ] || stop_ours -KILL "$socket_pid"
    [ -z "${PROGRAM_PID:-}" ] || stop_ours -KILL "$PROGRAM_PID"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mount" "$work/special" "$work/locale"
# Russian, so that the system's words come in it (compiled for the run).
localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || [ $? -eq 1 ]
# fail ERRNO OPS NAME: those calls on NAME below the share fail with ERRNO.
fail_with() { printf '0 none\n%s %s %s\n' "$1" "$2" "$3" >"$work/control"; }
fail_with 0 none none
"$fixtures/hangfs" "$work/control" "$work/mount" -f -o allow_other >"$work/hangfs.log" 2>&1 &
server_pid=$!
wait_until $HANG test -e "$work/mount/share/doc.txt" || { cat "$work/hangfs.log" >&2; fail "the file system did not mount"; }
mkfifo "$work/special/channel"
python3 -c 'import socket, sys, time; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); time.sleep(600)' \
    "$work/special/socket" &
socket_pid=$!
wait_until $HANG test -S "$work/special/socket" || fail "no socket"

# nothing_started CASE: the program has no child, and shows no window but
# its own and the message box.
nothing_started() {
    local children
    children=$(ps -o pid=,args= --ppid "$PROGRAM_PID" || true)
    [ -z "$children" ] || fail "$1: the program started $children"
    ! window_named "xterm|Terminal|clips|mousepad|gedit|Text Editor" >/dev/null ||
        fail "$1: a window of another program is up"
}

start_program env LOCPATH="$work/locale" LC_ALL=ru_RU.UTF-8 "$program"
cases=(
    "a program whose reads fail|5 read prog|$work/mount/share/prog"
    "a document whose reads fail|5 read doc.txt|$work/mount/share/doc.txt"
    "a program that cannot be opened|116 open prog|$work/mount/share/prog"
    "a file whose share went away|107 getattr doc.txt|$work/mount/share/doc.txt"
    "a FIFO|0 none none|$work/special/channel"
    "a socket|0 none none|$work/special/socket"
    "a device|0 none none|/dev/zero"
)
for case in "${cases[@]}"; do
    IFS='|' read -r what failure path <<<"$case"
    # shellcheck disable=SC2086
    fail_with $failure
    choose_file 2 "$path"
    name=${path##*/}
    wait_until $HANG window_named "⁨$name⁩" || fail "$what: no message box captioned «$name»"
    box=$(window_named "⁨$name⁩")
    sleep 0.3  # drawn
    import -window "$box" "${ARTIFACTS:-/tmp}/clipsdocs-failing-${what// /-}.png" 2>/dev/null || true
    nothing_started "$what"
    close_dialog "$box" Return
    echo "ok: $what: told in a message box, nothing started"
done

# A folder whose reading fails: entered, its reason under the list.
fail_with 5 readdir share
open_file_dialog 2
xdotool key ctrl+a
xdotool type --delay 5 "$work/mount/share"
xdotool key Return
sleep 1
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-failing-folder.png" 2>/dev/null || true
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "Esc did not close the dialog"
nothing_started "a folder whose reading fails"
echo "ok: a folder whose reading fails: shown (clipsdocs-failing-folder.png)"
choose_exit
wait_exit "$PROGRAM_PID" $HANG
[ "$EXIT_STATUS" = 0 ] || fail "the program ended with $EXIT_STATUS"
PROGRAM_PID=
