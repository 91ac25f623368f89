#!/usr/bin/env bash
# The shell-open commands in the real program, with real programs:
#  - "Загрузить ЭС" with /usr/bin/clips opens a terminal running it, in which
#    typed commands take effect, and our window answers meanwhile;
#  - "Открыть документ" with a graphical program starts it, detached: it has
#    none of our descriptors and outlives our exit;
#  - run by an ordinary user, a document it may not read gets the shell's
#    one message, owned by our window.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
work=$(mktemp -d)
chmod 755 "$work"
started=()  # what this test started, by PID: the terminal, the recorders
stop_started() {
    # shellcheck disable=SC2046
    stop_ours "${started[@]}" $( [ ! -f "$work/record" ] || tr '\0' '\n' <"$work/record" | sed -n 's/^pid=//p')
}
trap 'stop_started; rm -rf "$work"' EXIT
export CLIPSDOCS_RECORD=$work/record
# The terminal is xterm, through a PATH folder of the test's own, as
# Debian's alternative names it.
own_terminal "$work/bin" /usr/bin/xterm

# 1. The expert system in a terminal. Started as in a GNOME session, where
# the program chooses Qt's window system and theme for itself: none of that
# may reach the programs it starts. GNOME's terminal is the first GIO finds,
# and the only one on the program's PATH is xterm.
mkdir "$work/gnome"
ln -s /usr/bin/xterm "$work/gnome/xterm"
start_program env PATH="$work/gnome" XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 "$program"
check "under GNOME's environment no desktop theme is loaded" 0 \
    "$(grep -cE 'libgtk-3|/platformthemes/' "/proc/$PROGRAM_PID/maps" || true)"
choose_file 1 /usr/bin/clips
wait_until $HANG sh -c 'xdotool search --onlyvisible --class xterm | grep -q .' || fail "no terminal window"
terminal=$(xdotool search --onlyvisible --class xterm | head -n1)
terminal_pid=$(xdotool getwindowpid "$terminal")
started+=("$terminal_pid")
# clips, run by the terminal's shell: a grandchild of the terminal.
clips_pid() {
    local child
    for child in $(ps -o pid= --ppid "$terminal_pid"); do
        ps -o pid=,comm= --ppid "$child" | awk '$2 == "clips" {print $1}'
        if [ "$(ps -o comm= -p "$child")" = clips ]; then echo "$child"; fi
    done
}
eventually $HANG '[ -n "$(clips_pid)" ]' || fail "clips is not running in the terminal"
clips=$(clips_pid | head -n1)
started+=("$clips")
# Typed once the interpreter waits for input: blocked reading its terminal,
# system call 0 (read) on descriptor 0. Typed again if the keys were lost.
reads_its_terminal() {
    local call descriptor
    read -r call descriptor _ <"/proc/$clips/syscall" && [ "$call $descriptor" = "0 0x0" ]
}
for try in 1 2 3; do
    xdotool windowactivate --sync "$terminal"
    eventually $HANG '[ "$(xdotool getwindowfocus)" = "$terminal" ]' || fail "the terminal did not take the focus"
    wait_until $HANG reads_its_terminal || fail "clips does not wait for input: $(cat "/proc/$clips/syscall")"
    xdotool type --delay 15 "(open \"$work/clips.out\" out \"w\")"
    xdotool key Return
    xdotool type --delay 15 '(printout out "done" crlf)'
    xdotool key Return
    xdotool type --delay 15 '(close out)'
    xdotool key Return
    wait_until 20 grep -qx done "$work/clips.out" && break
done
grep -qx done "$work/clips.out" || fail "the typed CLIPS commands did not take effect"
echo "ok: clips runs in a terminal and takes typed commands"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips.png" 2>/dev/null || true
kill "$terminal_pid"  # and clips with it, by the hang-up
eventually $HANG '! kill -0 "$clips"' || fail "clips outlived its terminal"

# Our window answered all along: "Помощь" still opens its text.
open_bar_command 4  # Помощь
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
echo "ok: the window stays usable"

# 2. A graphical program, detached, outliving us.
cp "$fixtures/recorder_window" "$work/viewer"
choose_file 2 "$work/viewer"
wait_until $HANG window_named "recorder window" || fail "the graphical program showed no window"
pid=$(tr '\0' '\n' <"$work/record" | sed -n 's/^pid=//p' | tail -n1)
fds=$(tr '\0' '\n' <"$work/record" | sed -n 's/^fd=//p' | tr '\n' ' ')
check "the program has only the standard descriptors" "0 1 2 " "$fds"
ppid=$(ps -o ppid= -p "$pid" | tr -d ' ')
[ "$ppid" != "$PROGRAM_PID" ] || fail "the program is our child"
started_env=$(tr '\0' '\n' <"$work/record" | sed -n 's/^env=//p' | sort)
our_env=$(tr '\0' '\n' <"/proc/$PROGRAM_PID/environ" | sort)
check "the program gets exactly the environment we were given" "$our_env" "$started_env"
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "we end with status 0" 0 "$EXIT_STATUS"
kill -0 "$pid" || fail "the program ended with us"
[ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ] || fail "the program is a zombie"
echo "ok: the program outlives us, no zombie"
kill "$pid"

# 3. Started with descriptors 0 to 2 closed, in a folder that holds a fake
# x-terminal-emulator which "." in PATH would find: the real terminal runs
# the program, which gets the terminal's pty as 0 to 2 and nothing else; the
# terminal gets /dev/null for input and output, and our pipe for errors.
mkdir "$work/tools"
printf '#!/bin/sh\ntouch "%s/FAKE-RAN"\nexit 1\n' "$work" >"$work/tools/x-terminal-emulator"
chmod 755 "$work/tools/x-terminal-emulator"
cp "$fixtures/recorder_console" "$work/tools/console"
rm -f "$work/record"
(cd "$work/tools" && PATH=".:tools:$PATH" start_program sh -c 'exec "$0" <&- >&- 2>&-' "$program"
    choose_file 1 "$work/tools/console"
    eventually $HANG '[ -s "$work/record" ]' || fail "the console program did not start with our descriptors closed"
    [ ! -e "$work/FAKE-RAN" ] || fail "the x-terminal-emulator of a relative PATH folder ran"
    recorder=$(recorded "$work/record" pid)
    xterm=$(recorded_terminal "$work/record")
    fds=$(recorded "$work/record" fd | tr '\n' ' ')
    check "the program has only the standard descriptors" "0 1 2 " "$fds"
    tr '\0' '\n' <"$work/record" | grep -qx 'stdin=/dev/pts/[0-9]*' || fail "its input is not the terminal's pty"
    check "the terminal is xterm" xterm "$(ps -o comm= -p "$xterm")"
    check "the terminal's input and output" "/dev/null /dev/null" \
        "$(readlink "/proc/$xterm/fd/0") $(readlink "/proc/$xterm/fd/1")"
    readlink "/proc/$xterm/fd/2" | grep -q '^pipe:' || fail "the terminal's errors go to $(readlink "/proc/$xterm/fd/2")"
    check "our own folder is where we were started" "$work/tools" "$(readlink "/proc/$PROGRAM_PID/cwd")"
    kill "$xterm" "$recorder"
    choose_exit)
echo "ok: with our descriptors closed, the real terminal runs the program and takes only /dev/null and a pipe"

# 4. A document an ordinary user may not read.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    user_home=$work/home
    mkdir -m 700 "$user_home" "$user_home/run"
    chown -R nobody "$user_home"
    echo secret >"$work/secret.txt"
    chmod 600 "$work/secret.txt"
    cp "$program" "$work/clipsdocs"
    HOME=$user_home XDG_RUNTIME_DIR=$user_home/run LOG=$work/nobody.log \
        start_program setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/clipsdocs"
    choose_file 2 "$work/secret.txt"
    await_window box $HANG "⁨secret.txt⁩" || fail "no message for an unreadable file"
    check "the message is owned by our window" "$WINDOW" "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*# //p' | xargs printf '%d')"
    xdotool key Return
    wait_until $HANG sh -c "! xdotool search --onlyvisible --name secret.txt | grep -q ." || fail "the message stayed"
    echo "ok: an unreadable document gets one message"
    kill "$PROGRAM_PID"
else
    echo "skip: the unreadable-document case needs root to become another user"
fi
