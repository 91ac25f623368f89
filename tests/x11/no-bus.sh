#!/usr/bin/env bash
# A bare X session, with no session bus at all: the program starts none of
# its own (no dbus-daemon or dbus-launch appears, nothing is written under
# HOME) and still works: its dialogs open, and a document and a program it
# opens start, with the environment it was given.
# Run by with-x.sh with NO_SESSION_BUS=1.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$(realpath "$1")
fixtures=$2
work=$(mktemp -d)
recorders() { [ ! -f "$work/record" ] || tr '\0' '\n' <"$work/record" | sed -n 's/^pid=//p'; }
# Buses with our display in their environment, besides those left from an
# earlier server of the same number, which were there before the program.
buses() {
    local pid
    for pid in $(pgrep -x 'dbus-daemon|dbus-launch' || true); do
        case " $old_buses " in *" $pid "*) continue ;; esac
        if of_our_display "$pid"; then echo "$pid"; fi
    done
    return 0
}
old_buses=
old_buses=$(buses | tr '\n' ' ')
stop_all() {
    # shellcheck disable=SC2046
    stop_ours $(recorders) $(buses)
    rm -rf "$work"
}
trap stop_all EXIT

[ -z "${DBUS_SESSION_BUS_ADDRESS+set}" ] || fail "DBUS_SESSION_BUS_ADDRESS is set; this test wants no session bus"
[ ! -e "$XDG_RUNTIME_DIR/bus" ] || fail "the runtime folder has a bus; this test wants none"

home=$work/home
mkdir -p "$home/config" "$home/data/applications" "$work/apps"
cp "$fixtures/recorder_console" "$work/apps/recorder"
cp "$fixtures/recorder_window" "$work/viewer"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%f\nMimeType=text/plain;\n' \
    "$work/apps/recorder" >"$home/data/applications/recorder.desktop"
printf '[Default Applications]\ntext/plain=recorder.desktop\n' >"$home/config/mimeapps.list"
echo text >"$work/note.txt"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$work/cache
export CLIPSDOCS_RECORD=$work/record RECORDER_EXIT=1
find "$home" -type f | sort >"$work/home-before"

records() { [ -f "$work/record" ] && grep -c 'END$' "$work/record" || echo 0; }
# The environment of the last record, one variable a line, sorted; less
# what GIO tells every program it starts from a desktop entry.
last_environment() {
    awk 'BEGIN { RS = "\0END\n" } { last = $0 } END { printf "%s", last }' "$work/record" |
        tr '\0' '\n' | sed -n 's/^env=//p' | grep -v '^GIO_LAUNCHED_DESKTOP_FILE' | sort
}

start_program "$program"
our_env=$(tr '\0' '\n' <"/proc/$PROGRAM_PID/environ" | sort)
open_bar_command 4  # Помощь
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"

for case in "document:2:$work/note.txt" "program:1:$work/viewer"; do
    IFS=: read -r what item path <<<"$case"
    before=$(records)
    choose_file "$item" "$path"
    eventually $HANG '[ "$(records)" -gt "$before" ]' || fail "the $what opened started nothing; log: $(cat "$XDG_RUNTIME_DIR"/program-*.log 2>/dev/null)"
    check "the $what started gets exactly the environment we were given" "$our_env" "$(last_environment)"
done
echo "ok: without a session bus the dialogs work, and a document and a program start"

choose_exit
wait_exit "$PROGRAM_PID" "$HANG"
check "the program ends with status 0" 0 "$EXIT_STATUS"
check "nothing was written under HOME" "$(cat "$work/home-before")" "$(find "$home" -type f | sort)"
check "no session bus was started for our display" "" "$(buses | tr '\n' ' ')"
echo "ok: no session bus was started, and nothing written"
