#!/usr/bin/env bash
# The program writes nothing of its own and keeps no state: run through
# every command with an empty home and empty XDG folders, it leaves behind
# only what the platform under it writes.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$(realpath "$1")
home=$(mktemp -d)
workdir=$(mktemp -d)
trap 'rm -rf "$home" "$workdir"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    XDG_STATE_HOME=$home/state
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
touch "$home/before"
cd "$workdir"

start_program "$program"
for c in 2 3 4; do  # the three reference texts
    open_bar_command "$c"
    xdotool key ctrl+c Escape
    eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
done
for item in 1 2; do  # both file commands: one cancelled, one with a name that is not there
    open_file_dialog "$item"
    if [ "$item" = 1 ]; then
        xdotool key Escape
    else
        xdotool key ctrl+a
        xdotool type --delay 10 "$home/not-there.txt"
        xdotool key Return
        wait_until $HANG window_named "⁨not-there.txt⁩" || fail "no message for a missing file"
        xdotool key Return
    fi
    eventually $HANG '! window_named "Открыть|Open"' || fail "the file dialog stayed"
done
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "the program ends with status 0" 0 "$EXIT_STATUS"

# What the platform writes, and why; nothing else may appear:
#  - cache/fontconfig/...: fontconfig's cache of the fonts it has scanned.
appeared=$(cd "$home" && find . -type f ! -name before | sed 's|^\./||' | sort)
unexpected=$(echo "$appeared" | grep -v -E '^cache/fontconfig/.*$' || true)
echo "files that appeared: $(echo $appeared)"
[ -z "$unexpected" ] || fail "files of ours appeared: $unexpected"
[ -z "$(ls -A "$workdir")" ] || fail "files appeared in the working folder: $(ls -A "$workdir")"
echo "ok: nothing of ours was written"

# Without a session runtime folder, nothing appears in the temporary folder
# either (Qt would make itself one there).
mkdir "$home/tmp"
TMPDIR=$home/tmp start_program env -u XDG_RUNTIME_DIR "$program"
open_bar_command 4  # Помощь
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "without XDG_RUNTIME_DIR the program ends with status 0" 0 "$EXIT_STATUS"
[ -z "$(ls -A "$home/tmp")" ] || fail "without XDG_RUNTIME_DIR, files appeared in the temporary folder: $(ls -A "$home/tmp")"
echo "ok: without XDG_RUNTIME_DIR nothing was written either"
