#!/usr/bin/env bash
# terminals.sh PROGRAM FIXTURES TERMINAL: the real program, through the real
# dialog, starts console programs in the terminal TERMINAL, which a PATH
# folder of this test's own names x-terminal-emulator (as Debian's
# alternative does: to the terminal, or to its wrapper). For each hostile
# name a recorder receives exactly its own path, in its own folder, and
# nothing the names spell ever runs; a program ending with status 3 keeps its
# window, with a word, until Enter.
#
# Each terminal's window is seen shown, under the window manager, before
# the recorder in it ends: a window that ends before the window manager
# has taken it in leaves openbox, on a loaded machine, managing a window
# that is gone; the X server hands the next terminal, started in the same
# client slot, the same window id, and openbox, taking it for the one it
# has, never maps it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
terminal=$3
work=$(mktemp -d)
chmod 755 "$work"
terminals=()  # the terminals' processes, by PID, from the runner's parent
stop_started() {
    stop_ours "${terminals[@]}"
}
trap 'stop_started; rm -rf "$work"' EXIT

mkdir "$work/home"
target=/usr/bin/$terminal
[ ! -x "$target.wrapper" ] || target=$target.wrapper
own_terminal "$work/bin" "$target"
export HOME="$work/home" CLIPSDOCS_RECORD="$work/record"
# GPU terminals draw with Mesa's software renderer under Xvfb.
export LIBGL_ALWAYS_SOFTWARE=1

names=('a b' "it's" '$(touch PWNED)' '`touch PWNED`' '-e' '--help' '--' ';x' 'Документ' "$(printf 'caf\351')"
    '100% %s %d')

# terminology takes no key in the first of its windows of an X session
# that is sent one: XTEST's keys and XSendEvent's alike reach that window,
# which has the focus (xev sees them, and the FocusIn), yet it draws its
# cursor hollow, as unfocused, and drops them; every later window of it
# takes them. So one window of its own is sent a key first, and closed.
if [ "$terminal" = terminology ]; then
    terminology --title=first-window -e sleep 600 >/dev/null 2>&1 &
    first=$!
    terminals+=("$first")
    await_window first_window $HANG first-window || fail "terminology showed no window of its own"
    xdotool windowactivate --sync "$first_window" 2>/dev/null || true
    xdotool key Return
    kill "$first"
    wait "$first" 2>/dev/null || true
fi

start_program "$program"

# choose_in_folder FOLDER: "Загрузить ЭС", into FOLDER by its path, then the
# one file there picked in the list (so that any bytes can be chosen) and
# opened.
choose_in_folder() {
    open_file_dialog 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    # The folder is listed away from the window: Home picks its one file out
    # once its rows are in.
    eventually $HANG 'xdotool key Home && wait_until 1 picked_out' || fail "$terminal: no row of $1 was picked out"
    xdotool key Return
}

# choose_until FOLDER CONDITION: chooses in FOLDER and waits until the shell
# CONDITION holds. Some terminals fail on their own now and then at start-up
# (terminator walks every process looking for an input method and trips over
# one that ends meanwhile), and our message box then says so: that box is
# closed and the choice made once more, with a word.
our_windows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }
choose_until() {
    choose_in_folder "$1"
    eventually 30 "$2" && return 0
    [ "$(our_windows)" -gt 1 ] || return 1
    echo "retry: $terminal did not start the program, and our message box is up; what it said last:" \
        "$(tail -n 1 "$PROGRAM_LOG" 2>/dev/null)"
    xdotool key Escape
    eventually $HANG '[ "$(our_windows)" -le 1 ]' || return 1
    choose_in_folder "$1"
    eventually $HANG "$2"
}

# shown_terminals: the windows the window manager manages and shows that are
# not our program's.
shown_terminals() {
    local id
    for id in $(managed_windows); do
        [ "$(xdotool getwindowpid "$id" 2>/dev/null)" != "$PROGRAM_PID" ] || continue
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
    done
}
# terminal_windows PID: what there is to tell of the windows of terminal
# PID, to explain why none was found: its process, the windows it owns and
# their state, and those the window manager manages.
terminal_windows() {
    local id
    echo "the terminal: $(ps -o pid=,stat=,wchan=,args= -p "$1" 2>/dev/null || echo "$1 has ended")"
    for id in $(xdotool search --pid "$1" 2>/dev/null); do
        echo "  its window $id \"$(xdotool getwindowname "$id" 2>/dev/null)\":" \
            "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print $3}'), parent" \
            "$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id/ {print $4}')"
    done
    for id in $(managed_windows); do
        echo "  managed $id \"$(xdotool getwindowname "$id" 2>/dev/null)\" pid $(xdotool getwindowpid "$id" 2>/dev/null):" \
            "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print $3}' || echo gone)"
    done
}

# ended PID: gone, or a zombie its terminal has yet to reap.
ended() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }
records() { [ -f "$work/record" ] && grep -ac 'END$' "$work/record" || echo 0; }
# field N NAME: the values of NAME in record N, one a line, bytes as od shows them.
field() {
    awk -v RS='\0END\n' -v n="$1" 'NR == n' "$work/record" | tr '\0' '\n' | sed -n "s/^$2=//p"
}

i=0
for name in "${names[@]}"; do
    i=$((i + 1))
    folder=$work/n$i
    mkdir "$folder"
    cp "$fixtures/recorder_console" "$folder/$name"
    if ! choose_until "$folder" "[ \"\$(records)\" -ge $i ]"; then
        import -window root "${ARTIFACTS:-/tmp}/clipsdocs-terminal-$terminal-fail.png" 2>/dev/null || true
        tail -n 20 "$XDG_RUNTIME_DIR"/program-*.log >&2 || true
        fail "$terminal: the recorder named $(printf %q "$name") did not start"
    fi
    runner=$(field "$i" ppid)
    parent=$(ps -o ppid= -p "$runner" 2>/dev/null | tr -d ' ' || true)
    [ -z "$parent" ] || terminals+=("$parent")
    recorder=$(field "$i" pid)
    if ! eventually $HANG '[ -n "$(shown_terminals)" ]'; then
        import -window root "${ARTIFACTS:-/tmp}/clipsdocs-terminal-$terminal-fail.png" 2>/dev/null || true
        fail "$terminal: $(printf %q "$name") started, but no window of its terminal was shown;" \
            "$(terminal_windows "${parent:-0}")"
    fi
    # Ends well: the window closes, with no word to wait on, before the
    # next one opens.
    kill -USR1 "$recorder"
    eventually $HANG 'ended "$recorder" && [ -z "$(shown_terminals)" ]' ||
        fail "$terminal: the window of $(printf %q "$name") stayed after it ended well; $(terminal_windows "${parent:-0}")"
    check "$terminal: $(printf %q "$name") receives exactly its path" \
        "$(printf '%s' "$folder/$name" | od -An -c)" "$(field "$i" arg | head -c -1 | od -An -c)"
    check "$terminal: $(printf %q "$name") starts in its folder" "$folder" "$(field "$i" cwd)"
done
check "$terminal: nothing the names spell ran" "" "$(find "$work" -name PWNED)"
check "$terminal: our own folder stays where it was" "$PWD" "$(readlink "/proc/$PROGRAM_PID/cwd")"

# A program that fails keeps its window, and its word, until Enter.
mkdir "$work/failing"
printf '#!/bin/sh\necho $$ >"%s/failing.pid"\nexit 3\n' "$work" >"$work/failing/ends-with-3"
chmod 755 "$work/failing/ends-with-3"
choose_until "$work/failing" '[ -s "$work/failing.pid" ]' || fail "$terminal: the failing program did not start"
runner=$(ps -eo pid=,args= | awk -v f="$work/failing" '$2 ~ /clipsdocs-run$/ && index($0, f) {print $1}' | head -n1)
[ -n "$runner" ] || fail "$terminal: no runner for the failing program"
window_terminal=$(ps -o ppid= -p "$runner" | tr -d ' ')
terminals+=("$window_terminal")
sleep 2
kill -0 "$runner" 2>/dev/null || fail "$terminal: the window of a program that ended with 3 did not stay"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-terminal-$terminal.png" 2>/dev/null || true
echo "ok: $terminal: a program ending with 3 keeps its window"
# Enter, in the terminal's window: found by its process, or by the title it
# was given (a terminal server's window is not the process's own), or, when
# neither turns up, the window that has the focus. On a loaded machine a
# terminal may show its window long after it started the program, and a
# key sent before that reaches nothing, so keys go until the deadline.
deadline=$((SECONDS + HANG)) patience=$((SECONDS + 10)) try=0 found=
while ! ended "$runner" && [ $SECONDS -lt $deadline ]; do
    window=$(xdotool search --onlyvisible --pid "$window_terminal" 2>/dev/null | tail -n1 || true)
    [ -n "$window" ] || window=$(xdotool search --onlyvisible --name '^ends-with-3$' 2>/dev/null | tail -n1 || true)
    if [ -n "$window" ]; then
        found=$window
        xdotool windowactivate --sync "$window" 2>/dev/null || true
    elif [ $SECONDS -lt $patience ]; then
        sleep 0.2
        continue
    fi
    try=$((try + 1))
    # Return, or the line end itself (Ctrl+J) where Return does not arrive.
    [ $((try % 2)) = 1 ] && xdotool key Return || xdotool key ctrl+j
    eventually 5 'ended "$runner"' && break
done
if ! ended "$runner" && [ -z "$found" ]; then
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-terminal-$terminal-enter.png" 2>/dev/null || true
    fail "$terminal: no window of the terminal showed, titled or by its process, so Enter could not be sent;" \
        "$(terminal_windows "$window_terminal"); screenshot clipsdocs-terminal-$terminal-enter.png"
fi
if ! ended "$runner"; then
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-terminal-$terminal-enter.png" 2>/dev/null || true
    fail "$terminal: Enter did not end the runner ($(ps -o stat=,wchan=,args= -p "$runner")); the terminal's windows:" \
        "$(xdotool search --onlyvisible --pid "$window_terminal" 2>/dev/null | tr '\n' ' '), the focus: $(xdotool getwindowfocus 2>/dev/null)," \
        "the runner's input: $(readlink "/proc/$runner/fd/0"); screenshot clipsdocs-terminal-$terminal-enter.png"
fi
echo "ok: $terminal: Enter closes it"
choose_exit
