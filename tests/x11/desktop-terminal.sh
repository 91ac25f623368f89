#!/usr/bin/env bash
# desktop-terminal.sh PROGRAM: the real program, through the real dialog,
# opens a console program in the terminal the desktop chose, though
# x-terminal-emulator is xterm: Xfce's helpers.rc naming xfce4-terminal, and
# MATE's GSettings (through the keyfile backend) naming lxterminal. Then,
# with a screen reader running and no terminal it can read on PATH, no
# terminal opens and our message, which the screen reader reads out, names
# the package to install.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
fixtures=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
started=()
trap 'stop_ours "${started[@]}"; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/xfce4" "$work/config/glib-2.0/settings" "$work/mute"
own_terminal "$work/bin" /usr/bin/xterm
ln -s /usr/bin/xterm "$work/mute/x-terminal-emulator"
cp "$fixtures/recorder_console" "$work/console"
export HOME="$work/home" CLIPSDOCS_RECORD="$work/record" XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=keyfile
printf 'TerminalEmulator=xfce4-terminal\n' >"$work/config/xfce4/helpers.rc"
printf "[org/mate/desktop/applications/terminal]\nexec='lxterminal'\n" >"$work/config/glib-2.0/settings/keyfile"

screen_reader() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled "variant:boolean:$1" >/dev/null
}

choose_console() {
    open_file_dialog 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$work/console"
    xdotool key Return
}

# terminal_under DESKTOP: the program started under DESKTOP opens the
# console program; sets TERMINAL to the name of the process that runs its
# runner (the terminal, or the terminal's server).
terminal_under() {
    rm -f "$work/record"
    start_program env XDG_CURRENT_DESKTOP="$1" "$program"
    choose_console
    eventually $HANG '[ -s "$work/record" ]' || fail "$1: the console program did not start; the program said: $(cat "$PROGRAM_LOG")"
    local recorder terminal
    recorder=$(recorded "$work/record" pid)
    terminal=$(recorded_terminal "$work/record")
    started+=("$recorder" "$terminal")
    TERMINAL=$(ps -o comm= -p "$terminal")
    kill "$recorder"
    choose_exit
}

screen_reader false
terminal_under XFCE
check "Xfce's helpers.rc: xfce4-terminal, not x-terminal-emulator's xterm" xfce4-terminal "$TERMINAL"
terminal_under MATE
check "MATE's GSettings: lxterminal" lxterminal "$TERMINAL"

screen_reader true
rm -f "$work/record"
PATH="$work/mute:/usr/bin:/bin" start_program env PATH="$work/mute" "$program"
choose_console
await_window box $HANG "⁨console⁩" || fail "no message for a screen-reader user with only xterm; the program said: $(cat "$PROGRAM_LOG")"
said=$(PROGRAM_PID=$PROGRAM_PID SAYS="lxterminal" /usr/bin/python3 "$here/a11y.py" says) ||
    fail "the message does not name the package to a screen reader: $said"
echo "$said"
[ ! -e "$work/record" ] || fail "the console program was started in a terminal the screen reader cannot read"
echo "ok: no mute terminal for a screen-reader user; the message names lxterminal"
xdotool key Return
wait_until $HANG sh -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || fail "the message stayed after Enter"
choose_exit
