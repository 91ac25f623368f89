#!/usr/bin/env bash
# With a screen reader running (ScreenReaderEnabled on the accessibility
# bus of this test's session), a console program opens in a terminal a
# screen reader can read (gnome-terminal, built on VTE), though
# x-terminal-emulator is xterm; without one, in xterm.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
work=$(mktemp -d)
chmod 755 "$work"
started=()
trap 'stop_ours "${started[@]}"; rm -rf "$work"' EXIT
mkdir "$work/home"
own_terminal "$work/bin" /usr/bin/xterm
cp "$fixtures/recorder_console" "$work/console"
export HOME="$work/home" CLIPSDOCS_RECORD="$work/record"

screen_reader() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled "variant:boolean:$1" >/dev/null
}

start_program "$program"
# terminal_for: opens the console program; prints the name of the process
# that runs its runner, the terminal (or the terminal's server).
terminal_for() {
    rm -f "$work/record"
    open_file_dialog 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$work/console"
    xdotool key Return
    eventually $HANG '[ -s "$work/record" ]' || fail "the console program did not start"
    local recorder terminal
    recorder=$(recorded "$work/record" pid)
    terminal=$(recorded_terminal "$work/record")
    started+=("$recorder" "$terminal")
    TERMINAL=$(ps -o comm= -p "$terminal")
    kill "$recorder"
}

screen_reader false
terminal_for
check "no screen reader: x-terminal-emulator's xterm" xterm "$TERMINAL"
screen_reader true
terminal_for
check "a screen reader: gnome-terminal's server" gnome-terminal- "$TERMINAL"
choose_exit
