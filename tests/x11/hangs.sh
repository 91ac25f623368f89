#!/usr/bin/env bash
# A share that stops answering (the tests' own FUSE file system, whose calls
# hang for ever when told) holds up neither window: through each way a
# chosen path reaches its file system, the main window and the dialog keep
# answering pings, the dialog or a note says that it waits, Esc gives the
# waiting up, and «Выход» then ends the program within 5 s, whatever a
# thread of ours is still stuck in.
#  - a folder typed in the name line, whose getattr hangs;
#  - a folder whose listing hangs in readdir, and another folder after it;
#  - a program whose open and read hang, and a document whose access, open
#    and read hang.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
require_fuse
work=$(mktemp -d)
server_pid=
cleanup() {
    # Lazily, so that no call still hanging holds the unmount up; ending the
    # server then fails those calls, and the program they held ends.
    umount -l "$work/mount" 2>/dev/null || true
    [ -z "$server_pid" ] || stop_ours -KILL "$server_pid"
    [ -z "${PROGRAM_PID:-}" ] || stop_ours -KILL "$PROGRAM_PID"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mount"
hang() { echo "$1 $2" >"$work/control"; }  # hang SECONDS OP,OP...: -1 for ever
hang 0 none
"$fixtures/hangfs" "$work/control" "$work/mount" -f -o allow_other,max_threads=16 >"$work/hangfs.log" 2>&1 &
server_pid=$!
wait_until $HANG test -e "$work/mount/share/doc.txt" || { cat "$work/hangfs.log" >&2; fail "the file system did not mount"; }

# main_thread_gone PID: the program's main thread has exited (the process may
# linger as a zombie while a thread stuck in the file system is let go).
main_thread_gone() {
    [ ! -e "/proc/$1/task/$1" ] || grep -q '^State:.*Z' "/proc/$1/task/$1/status" 2>/dev/null
}

# answers WINDOW WHAT: the window answers every ping for 4 s, each within 2 s.
answers() {
    local out
    out=$("$fixtures/pings" "$1" 4) || fail "$2 stopped answering: $out"
    echo "ok: $2 answers ($out)"
}

# exits_at_once CASE: «Выход» ends the program without waiting for its stuck
# thread, which the share lets go only once its server is ended, afterwards.
exits_at_once() {
    choose_exit
    eventually $HANG 'main_thread_gone "$PROGRAM_PID"' ||
        fail "$1: the program still runs $HANG s after «Выход» ($(ps -L -o tid,stat,wchan:20 -p "$PROGRAM_PID" | tr '\n' ' '))"
    echo "ok: $1: «Выход» ended the program"
    # Its stuck thread is let go once the server ends; a new server for the next case.
    kill -9 "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    umount -l "$work/mount" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
    hang 0 none
    "$fixtures/hangfs" "$work/control" "$work/mount" -f -o allow_other,max_threads=16 >"$work/hangfs.log" 2>&1 &
    server_pid=$!
    wait_until $HANG test -e "$work/mount/share/doc.txt" || fail "the file system did not mount again"
}

# type_in_dialog ITEM PATH: the open dialog of "Файл" item ITEM, PATH in its
# name line, Enter.
type_in_dialog() {
    open_file_dialog "$1"
    xdotool key ctrl+a
    xdotool type --delay 5 "$2"
    xdotool key Return
}

# A folder typed in the name line, on a share whose getattr hangs for ever.
start_program "$program"
hang -1 getattr,access
type_in_dialog 1 "$work/mount/share/sub"
answers "$DIALOG" "the dialog, while the typed folder is looked at,"
answers "$WINDOW" "the main window, meanwhile,"
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-hang-dialog.png" 2>/dev/null || true
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "Esc did not close the waiting dialog"
exits_at_once "a folder typed on a share that hangs"

# A folder whose listing hangs in readdir: it is entered, and never listed.
start_program "$program"
hang -1 readdir
type_in_dialog 1 "$work/mount/share"
answers "$DIALOG" "the dialog, while the folder is listed,"
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-hang-listing.png" 2>/dev/null || true
# Another folder meanwhile is listed at once (tst_hangs checks its rows).
mkdir "$work/other"
touch "$work/other/listed-meanwhile.txt"
xdotool key Tab  # from the folder's list, where the keyboard went, to the name line
xdotool key ctrl+a
xdotool type --delay 5 "$work/other"
xdotool key Return
answers "$DIALOG" "the dialog, in another folder,"
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-hang-other-folder.png" 2>/dev/null || true
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "Esc did not close the dialog"
exits_at_once "a listing that hangs"

# A program whose open and read hang, and a document whose access, open and
# read hang, once chosen: what the shell asks about either waits on a thread
# of its own, under a note.
for file in prog doc.txt; do
    start_program "$program"
    open_file_dialog 2
    xdotool key ctrl+a
    xdotool type --delay 5 "$work/mount/share/$file"
    if [ "$file" = prog ]; then hang -1 open,read; else hang -1 access,open,read; fi
    xdotool key Return
    wait_until $HANG window_named "⁨$file⁩" || fail "$file: no note that the shell waits"
    note=$(window_named "⁨$file⁩")
    answers "$note" "the note, while $file is looked at,"
    answers "$WINDOW" "the main window, meanwhile,"
    import -window "$note" "${ARTIFACTS:-/tmp}/clipsdocs-hang-note.png" 2>/dev/null || true
    xdotool key Escape
    eventually $HANG '! window_named "⁨$file⁩"' || fail "$file: Esc did not take the note away"
    exits_at_once "$file on a share whose open and read hang"
done
