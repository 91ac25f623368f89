#!/usr/bin/env bash
# knowledge-base.sh PROGRAM BUILD FIXTURES: the expert system's road, with
# the real program, dialog, terminal (xterm) and CLIPS.
#  - A knowledge base chosen under "Загрузить ЭС", in UTF-8 and in
#    Windows-1251, opens in CLIPS in a terminal, in the file's folder with the
#    rules loaded (the Windows-1251 one through luit); (reset), (run) and the
#    answers, a Russian one among them, give the Russian answer.
#  - /usr/bin/clips chosen itself starts in the home folder, where the help's
#    (load doc.CLP) loads the doc.CLP kept there.
#  - A knowledge base of 64 GiB opens as quickly as a small one.
#  - What keeps CLIPS from starting (CLIPS missing from PATH, a terminal
#    that refuses, one that cannot be run) shows in the launcher's own message box, captioned with
#    the knowledge base's name.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
# Should it fail: the screen and what the program and its children said.
fail() {
    echo "FAIL: $*" >&2
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-fail.png" 2>/dev/null || true
    tail -n 20 "$XDG_RUNTIME_DIR"/program-*.log >&2 2>/dev/null || true
    exit 1
}
program=$1
build=$2
fixtures=$3
work=$(mktemp -d)
chmod 755 "$work"
started=()  # the terminals and interpreters, by PID
trap 'stop_ours "${started[@]}"; rm -rf "$work"' EXIT
mkdir "$work/home"
own_terminal "$work/bin" /usr/bin/xterm
# The MIME type and the entry from the build folder, as scripts/run.sh has them.
export HOME="$work/home" XDG_DATA_DIRS="$build/share:/usr/share"
unset XDG_CONFIG_HOME XDG_DATA_HOME

# The Russian answers typed below have keys of their own from the start.
map_letters "да нет"
start_program "$program"

# clips_for ARGUMENT: the pid of the clips whose command line ends in
# ARGUMENT, of this X session (our display in its environment): another
# session's, a test's run beside this one, may have the same command line.
clips_for() {
    local pid
    for pid in $(ps -eo pid=,args= | awk -v a="$1" '$2 ~ /(^|\/)clips$/ && substr($0, length($0) - length(a) + 1) == a {print $1}'); do
        if of_our_display "$pid"; then echo "$pid"; fi
    done
    return 0
}
# terminal_of PID: the xterm above PID.
terminal_of() {
    local pid=$1
    while [ "$pid" -gt 1 ] && [ "$(ps -o comm= -p "$pid")" != xterm ]; do pid=$(ps -o ppid= -p "$pid" | tr -d ' '); done
    echo "$pid"
}

# ask CLIPS ROUTE ANSWER: types the session into the terminal of the
# interpreter CLIPS, its output recorded in out.txt in its folder.
ask() {
    local xterm window
    xterm=$(terminal_of "$1")
    started+=("$xterm")
    wait_until $HANG sh -c "xdotool search --onlyvisible --pid $xterm | grep -q ." || fail "no terminal window"
    window=$(xdotool search --onlyvisible --pid "$xterm" | head -n1)
    shift
    # Each line typed once the terminal has the focus, which a window
    # coming up elsewhere may take for a moment.
    for line in '(dribble-on "out.txt")' "$@" '(dribble-off)'; do
        if [ "$(xdotool getwindowfocus)" != "$window" ]; then
            xdotool windowactivate --sync "$window" 2>/dev/null || true
            eventually $HANG '[ "$(xdotool getwindowfocus)" = "$window" ]' || fail "the terminal did not take the focus"
        fi
        xdotool type --delay 20 "$line"
        xdotool key Return
        sleep 0.2
    done
    TERMINAL_PID=$xterm
}

# session NAME FOLDER EXPECTED ENCODING: waits for out.txt in FOLDER to hold
# EXPECTED (written in ENCODING), then takes a screenshot.
session() {
    eventually $HANG "iconv -f $4 -t UTF-8 '$2/out.txt' 2>/dev/null | grep -qF '$3'" ||
        fail "$1: CLIPS did not answer '$3'; it wrote: $(iconv -f "$4" -t UTF-8 "$2/out.txt" 2>&1 || true)"
    echo "ok: $1: CLIPS answers '$3'"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-$1.png" 2>/dev/null || true
    kill "$TERMINAL_PID"  # one terminal at a time
}

for encoding in UTF-8 CP1251; do
    folder=$work/$encoding
    mkdir "$folder"
    iconv -f UTF-8 -t "$encoding" "$fixtures/route.clp" >"$folder/route.clp"
    open_file_dialog 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$folder/route.clp"
    xdotool key Return
    eventually $HANG '[ -n "$(clips_for "$folder/route.clp")" ]' || fail "$encoding: CLIPS did not start with the knowledge base"
    clips=$(clips_for "$folder/route.clp")
    started+=("$clips")
    check "$encoding: CLIPS starts in the file's folder" "$folder" "$(readlink "/proc/$clips/cwd")"
    parent=$(ps -o comm= -p "$(ps -o ppid= -p "$clips" | tr -d ' ')")
    check "$encoding: CLIPS runs under luit only for Windows-1251" "$([ $encoding = CP1251 ] && echo luit || echo clipsdocs-run)" "$parent"
    ask "$clips" '(reset)' '(run)' 3 'да'
    session "$encoding" "$folder" "Маршрут 3: документы 10 и 16, срочно" "$encoding"
done

# A huge knowledge base (64 GiB, sparse: its text, then nothing but a hole)
# opens as quickly: only its head is read to tell its encoding, UTF-8 here.
folder=$work/huge
mkdir "$folder"
{ cat "$fixtures/route.clp"; head -c 2000000 /dev/zero | tr '\0' ' '; } >"$folder/route.clp"
truncate -s 64G "$folder/route.clp"
choose_file 1 "$folder/route.clp"
eventually $HANG '[ -n "$(clips_for "$folder/route.clp")" ]' || fail "huge: CLIPS did not start with the knowledge base"
clips=$(clips_for "$folder/route.clp")
started+=("$clips" "$(terminal_of "$clips")")
check "huge: CLIPS runs directly, its head being UTF-8" clipsdocs-run \
    "$(ps -o comm= -p "$(ps -o ppid= -p "$clips" | tr -d ' ')")"
kill "$clips"
rm "$folder/route.clp"

# The interpreter chosen itself, and the help's (load doc.CLP).
cp "$fixtures/route.clp" "$HOME/doc.CLP"
open_file_dialog 1
xdotool key ctrl+a
xdotool type --delay 10 /usr/bin/clips
xdotool key Return
eventually $HANG '[ -n "$(clips_for /usr/bin/clips)" ]' || fail "/usr/bin/clips did not start"
clips=$(clips_for /usr/bin/clips | head -n1)
started+=("$clips")
check "/usr/bin/clips starts in the home folder" "$HOME" "$(readlink "/proc/$clips/cwd")"
ask "$clips" '(load doc.CLP)' '(reset)' '(run)' 5 'нет'
session home "$HOME" "Маршрут 5: документы 2 и 11" UTF-8
choose_exit

# Each case: what breaks, the program's PATH that breaks it, and what the
# message box says.
mkdir "$work/no-clips" "$work/refusing" "$work/unrunnable"
ln -s /usr/bin/xterm "$work/no-clips/x-terminal-emulator"
printf '#!/bin/sh\necho "x-terminal-emulator: unknown option -e" >&2\nexit 1\n' >"$work/refusing/x-terminal-emulator"
chmod 755 "$work/refusing/x-terminal-emulator"
# Executable but no program: execve fails with ENOEXEC, which is what is told.
printf 'not a program\n' >"$work/unrunnable/x-terminal-emulator"
chmod 755 "$work/unrunnable/x-terminal-emulator"
cases=(
    "CLIPS missing from PATH|$work/no-clips|интерпретатор CLIPS (программа clips) не найден"
    "a terminal that refuses|$work/refusing:/usr/bin:/bin|x-terminal-emulator: unknown option -e"
    "a terminal that cannot be run|$work/unrunnable:/usr/bin:/bin|это не программа для этого компьютера"
)
mkdir "$work/failing"
cp "$fixtures/route.clp" "$work/failing/route.clp"
caption=$'\u2068route.clp\u2069'  # as our message box shows a name: isolated
launcher() { ps -eo pid=,args= | awk -v f="$work/failing/route.clp" '$2 ~ /clipsdocs-clips$/ && index($0, f) {print $1}'; }
for case in "${cases[@]}"; do
    IFS='|' read -r what path said <<<"$case"
    start_program env PATH="$path" "$program"
    choose_file 1 "$work/failing/route.clp"
    eventually $HANG '[ -n "$(launcher)" ] && box=$(window_named "$caption" "$(launcher)")' ||
        fail "$what: the launcher showed no message box; it is $(launcher || true), the windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    pid=$(launcher)
    started+=("$pid")
    grep -qF "clipsdocs-clips: " "$PROGRAM_LOG" && grep -F "clipsdocs-clips: " "$PROGRAM_LOG" | grep -qF "$said" ||
        fail "$what: the launcher did not say '$said'; it said: $(grep -F clipsdocs-clips "$PROGRAM_LOG" || true)"
    # The program's own box, in its classic face (as a desktop in high
    # contrast would have it, in that scheme's).
    read -r bx by _ _ < <(client_geometry "$box")
    eventually $HANG '[ "$(pixel $((bx + 3)) $((by + 3)))" = 212,208,200 ]' ||
        fail "$what: the launcher's box is not in the program's classic face 212,208,200: $(pixel $((bx + 3)) $((by + 3)))"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-box-${what// /-}.png" 2>/dev/null || true
    echo "ok: $what: the launcher's message box is up, in the program's look, and says '$said'"
    close_dialog "$box" Return
    eventually $HANG '! kill -0 "$pid" 2>/dev/null' || fail "$what: the launcher did not end once its box was closed"
    choose_exit
done
