#!/usr/bin/env bash
# Started by a launcher with a start-up id, the program ends the launcher's
# notice (its busy pointer, its launching entry) once its window shows: the
# start-up notification's "remove" message for that id reaches the root
# window, once.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1 listener=$2
heard=${XDG_RUNTIME_DIR:-/tmp}/startup-messages-$$.txt

"$listener" >"$heard" 2>&1 &
LISTENER_PID=$!
trap 'kill "$LISTENER_PID" 2>/dev/null || true; wait "$LISTENER_PID" 2>/dev/null || true; rm -f "$heard"' EXIT
wait_until $HANG grep -qx listening "$heard" || fail "the listener did not start: $(cat "$heard")"

# ends ID MESSAGE: started with ID, the program says MESSAGE once its window
# shows, and nothing more by the time it has ended.
ends() {
    local before
    before=$(wc -l <"$heard")
    start_program env DESKTOP_STARTUP_ID="$1" "$program"
    wait_until $HANG sh -c 'tail -n +$(('"$before"' + 1)) "$1" | grep -qxF "$2"' - "$heard" "$2" ||
        fail "expected '$2' on the root window once the window showed; heard: $(tail -n +2 "$heard" | tr '\n' '|')"
    echo "ok: the notice for '$1' is ended once the window shows"
    choose_exit
    wait_exit "$PROGRAM_PID" $HANG
    check "the program ends with status 0" 0 "$EXIT_STATUS"
    check "the notice is ended once, and nothing else said" "$2" "$(tail -n +$((before + 1)) "$heard")"
}

ends "clipsdocs-test-$$_TIME0" "remove: ID=clipsdocs-test-$$_TIME0"
# A value with a space or a quote goes in quotes, the quote escaped.
ends "clipsdocs test \"$$\"_TIME0" "remove: ID=\"clipsdocs test \\\"$$\\\"_TIME0\""
