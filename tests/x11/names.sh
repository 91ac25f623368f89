#!/usr/bin/env bash
# What is chosen is opened exactly, and nothing chosen holds the window up:
#  - a program whose name is not UTF-8 (caf\xe9), picked in the open dialog's
#    list, starts under exactly that name, byte for byte;
#  - a 10 GB sparse file that begins with "#!" gets the shell's message
#    after only its first bytes are read, while the window keeps answering;
#  - names that would not show as themselves (a direction override, a
#    zero-width space, a newline, a byte that is no text and the same written
#    out) are listed written out, and a name typed that way reaches the
#    shell's message the same way; screenshots of both are kept.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
work=$(mktemp -d)
recorder_pid=
trap '[ -z "$recorder_pid" ] || stop_ours "$recorder_pid"; rm -rf "$work"' EXIT
export CLIPSDOCS_RECORD=$work/record
mkdir "$work/bytes"
name=$(printf 'caf\351')
cp "$fixtures/recorder_window" "$work/bytes/$name"

start_program "$program"

# Into the folder by its path, which takes the keyboard into its list, where
# typing picks the one file out and Enter chooses it.
open_file_dialog 1
xdotool key ctrl+a
xdotool type --delay 10 "$work/bytes"
xdotool key Return
# The folder is listed away from the window; typing picks a row out once its
# rows are in (the folder holds that one file). Typed again, after the pause
# that starts a new search, should the rows not have been in yet.
for try in 1 2 3; do
    xdotool type --delay 10 caf
    wait_until 10 picked_out && break
done
picked_out || fail "typing caf picked no row out of the list"
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-names.png" 2>/dev/null || true
xdotool key Return
wait_until $HANG window_named "recorder window" || fail "the program picked in the list did not start"
recorder_pid=$(tr '\0' '\n' <"$work/record" | sed -n 's/^pid=//p' | tail -n1)
started=$(tr '\0' '\n' <"$work/record" | sed -n 's/^arg=//p' | head -n1 | tr -d '\n' | od -An -c | tr -s ' ')
expected=$(printf '%s' "$work/bytes/$name" | od -An -c | tr -s ' ')
check "the program started under its own bytes" "$expected" "$started"

# A huge "#!" file with no line end: the shell reads a few pages of it.
printf '#!' >"$work/huge"
truncate -s 10G "$work/huge"
chmod 755 "$work/huge"
open_file_dialog 2
xdotool key ctrl+a
xdotool type --delay 10 "$work/huge"
# What the program has read, through any call, in MiB.
read_so_far() { awk '$1 == "rchar:" {print int($2 / 1048576)}' "/proc/$PROGRAM_PID/io"; }
before=$(read_so_far)
xdotool key Return
wait_until $HANG window_named "⁨huge⁩" || fail "no message for a 10 GB script"
# Reading the file whole would be 10,240 MiB; its first pages, X's traffic
# and the dialog's own reading of the folder are far below 64.
read=$(($(read_so_far) - before))
[ "$read" -lt 64 ] || fail "the program read $read MiB to tell a 10 GB script"
echo "ok: the message came after reading $read MiB"
xdotool key Return
eventually $HANG '! window_named "⁨huge⁩"' || fail "the message stayed"
# The window answers: a reference text still opens.
open_bar_command 4  # Помощь
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
echo "ok: a 10 GB script is told from its first bytes, and the window answers"

mkdir "$work/shown"
for shown in "$(printf 'photo\342\200\256gpj.sh')" "$(printf 'zero\342\200\213width.txt')" 'caf\xE9.txt' \
    "$(printf 'caf\351.txt')" "$(printf 'line\nbreak.txt')"; do
    : >"$work/shown/$shown"
done
open_file_dialog 2
xdotool key ctrl+a
xdotool type --delay 10 "$work/shown"
xdotool key Return
sleep 0.5
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-names-shown.png" 2>/dev/null || true
# Typed written out, a name that is not there: the message shows it so too.
xdotool key alt+n ctrl+a
xdotool type --delay 10 'bill\u202Etxt.bin'
xdotool key Return
wait_until $HANG window_named '⁨bill\\u202Etxt\.bin⁩' || fail "no message written out for the typed name"
import -window "$(window_named '⁨bill\\u202Etxt\.bin⁩')" "${ARTIFACTS:-/tmp}/clipsdocs-names-message.png" 2>/dev/null || true
xdotool key Return
eventually $HANG '! window_named "⁨bill\\\\u202Etxt\\.bin⁩"' || fail "the message stayed"
echo "ok: names are shown written out, in the list and in a message"
choose_exit
