# Helpers for the tests that drive the real program in an X server.
# shellcheck shell=bash

# A command that fails under `set -e` says which one it was and where, in
# the script and in every function it calls. Only the script's own shell
# says it: inside a $(...) whose failure the caller may well ignore, a
# failing command is told by the caller's line if it ends the script.
set -E
trap '[ "$BASH_SUBSHELL" != 0 ] || { echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: command failed (status $?): $BASH_COMMAND" >&2; explain; }' ERR

# explain: what there is to explain a failure: the program's own messages and
# a screenshot of the screen as it was. (with-x.sh adds the X server's and
# the window manager's logs.)
explain() {
    [ -z "${EXPLAINED:-}" ] || return 0
    EXPLAINED=1
    if [ -n "${PROGRAM_LOG:-}" ] && [ -s "$PROGRAM_LOG" ]; then
        echo "---- the program said (last 40 lines of $PROGRAM_LOG):" >&2
        tail -n 40 "$PROGRAM_LOG" >&2
    fi
    # A window that went away may have gone with its program.
    if [ -n "${PROGRAM_PID:-}" ] && { ! kill -0 "$PROGRAM_PID" 2>/dev/null ||
        [ "$(ps -o stat= -p "$PROGRAM_PID" | cut -c1)" = Z ]; }; then
        local status=0
        wait "$PROGRAM_PID" 2>/dev/null || status=$?
        echo "---- the program ($PROGRAM_PID) has ended, with status $status" >&2
    fi
    [ -n "${DISPLAY:-}" ] || return 0
    local shot
    shot=${ARTIFACTS:-/tmp}/failed-$(basename "$0" .sh)-$$.png
    import -window root "$shot" 2>/dev/null && echo "---- the screen when it failed: $shot" >&2
    echo "---- windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|' || true)" >&2
    session_account >&2
}

# session_account: every window that names its class, with its process,
# class, state and name; the windows the window manager manages and the one
# with the focus; and the tree of the processes of this X session (those
# with our display in their environment) and their parents.
session_account() {
    local id pids pid
    echo "---- windows with a class (id, pid, class, state, name):"
    for id in $(xdotool search --class . 2>/dev/null); do
        echo "   $id pid $(xdotool getwindowpid "$id" 2>/dev/null || echo -)" \
            "$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/.*= //p')" \
            "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print $3}')" \
            "\"$(xdotool getwindowname "$id" 2>/dev/null)\""
    done
    echo "---- managed: $(managed_windows | paste -sd ' '); the focus: $(xdotool getwindowfocus 2>/dev/null)"
    pids=$(for pid in $(ps -eo pid=); do
        if of_our_display "$pid"; then echo "$pid"; fi
    done | tr '\n' ,)
    echo "---- the session's processes:"
    [ -z "$pids" ] || ps -o pid=,ppid=,stat=,args= --forest -p "${pids%,}" | cut -c1-200 || true
}

# managed_windows: the windows the window manager manages, one a line.
managed_windows() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d , | tr ' ' '\n'; }

# of_our_display PID: the process has this X session's display in its
# environment (one of another session may have the same command line).
of_our_display() { { tr '\0' '\n' <"/proc/$1/environ"; } 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; }

# stop_ours [-SIGNAL] PID...: sends SIGNAL (TERM unless given) to each PID
# that is still a process of this X session, which has the session's own
# TMPDIR (with-x.sh's) in its environment. A test stops at its end what it
# started, but much of it may have ended long before: the kernel then hands
# its number to another process, and a loaded machine goes round all 32768
# in minutes, so a bare `kill PID` could end another test's terminal.
stop_ours() {
    local signal=-TERM pid environment
    case ${1:-} in -*) signal=$1 && shift ;; esac
    for pid in "$@"; do
        # Nothing to read: gone, or ending (a process that ends lets go of
        # its environment before it is a zombie).
        environment=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null) || continue
        [ -n "$environment" ] || continue
        if grep -qxF "TMPDIR=$TMPDIR" <<<"$environment"; then
            kill "$signal" "$pid" 2>/dev/null || true
        else
            echo "note: $pid is now another's ($(awk '/^(Name|Tgid):/ {printf "%s %s ", $1, $2}' "/proc/$pid/status" 2>/dev/null)); left alone" >&2
        fi
    done
}

# recorded FILE KEY: what the recorder fixture wrote of KEY into FILE
# (NUL-separated KEY=value entries).
recorded() { tr '\0' '\n' <"$1" | sed -n "s/^$2=//p"; }

# recorded_terminal FILE: the terminal the recorded console program runs in,
# the parent of its runner.
recorded_terminal() { ps -o ppid= -p "$(recorded "$1" ppid)" | tr -d ' '; }

# Ends the test as skipped unless it may mount the tests' own FUSE file
# system.
require_fuse() {
    if [ "$(id -u)" != 0 ] || [ ! -w /dev/fuse ]; then
        echo "skip: mounting the test's own FUSE file system needs root and /dev/fuse"
        exit 0
    fi
}

fail() {
    echo "FAIL: $*" >&2
    explain
    exit 1
}

check() {  # check DESCRIPTION EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        fail "$1: expected '$2', got '$3'"
    fi
    echo "ok: $1"
}

# wait_until SECONDS COMMAND...: retries COMMAND until it succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# eventually SECONDS EXPRESSION: re-evaluates the shell EXPRESSION until it
# holds. (wait_until would evaluate its arguments' $(...) only once.)
eventually() {
    local deadline=$((SECONDS + $1))
    until eval "$2" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# The id of the visible window whose name is exactly $1 (and pid $2, if given).
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "^($1)\$" 2>/dev/null); do
        if [ -z "${2:-}" ] || [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$2" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# await_window VAR SECONDS NAME [PID]: waits until window_named NAME [PID]
# finds the window and sets VAR to its id, found by that same look: a second
# look could miss a window the window manager is just framing anew.
await_window() {
    local deadline=$((SECONDS + $2)) id
    until id=$(window_named "$3" "${4:-}"); do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
    printf -v "$1" %s "$id"
}

# frame_extents ID: "left right top bottom" as the window manager reports them.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# client_geometry ID: "x y width height" of the client area on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}'
}

client_width() {
    client_geometry "$1" | cut -d' ' -f3
}

# outer_geometry ID: "x y width height" of the frame around the window.
# Until the window manager has framed the window, the frame is taken as none.
outer_geometry() {
    local l=0 r=0 t=0 b=0 x y w h
    read -r l r t b < <(frame_extents "$1") || true
    read -r x y w h < <(client_geometry "$1")
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# pixel X Y: the colour on the screen at X,Y as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{print $1 "," $2 "," $3}'
}

# thread_stacks PID: where each thread of PID waits, to explain a hang: its
# name, state and wait channel, the kernel's stack where it may be read, and
# gdb's backtrace where gdb may attach.
thread_stacks() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "-- thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)):" \
            "state $(awk '{print $3}' "$task/stat" 2>/dev/null), waits in $(cat "$task/wchan" 2>/dev/null)"
        sed 's/^/     /' "$task/stack" 2>/dev/null || true
    done
    if command -v gdb >/dev/null; then
        timeout 60 gdb -batch -nx -p "$1" -ex "thread apply all bt" 2>&1 | grep -E '^(Thread|#)' || true
    fi
}

# hang_context PID: what else a window that never shows may wait on: the
# windows PID has and their state, and where the window manager, which maps
# them, waits.
hang_context() {
    local id
    echo "-- the windows of $1:"
    for id in $(xdotool search --pid "$1" 2>/dev/null); do
        echo "   $id \"$(xdotool getwindowname "$id" 2>/dev/null)\":" \
            "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print $3}')"
    done
    echo "-- the windows the window manager manages: $(managed_windows | paste -sd ' ')"
    if [ -n "${WM_PID:-}" ] && kill -0 "$WM_PID" 2>/dev/null; then
        echo "-- the window manager ($WM_PID) waits here:"
        thread_stacks "$WM_PID"
    else
        echo "-- the window manager is not running"
    fi
}

# The longest anything here waits for: a window to appear, a program to end.
# Only a hang reaches it, even on a loaded machine; how fast things happen
# is the benchmark's business.
HANG=60

# start_program COMMAND...: starts it in the background; sets PROGRAM_PID and
# WINDOW. The window is looked up by the pid of the program itself, which
# may be a later process than the one started (setpriv execs it). Its
# messages go to PROGRAM_LOG (LOG, if set), shown should a check fail.
start_program() {
    # The X session's runtime folder goes when the session does.
    PROGRAM_LOG=${LOG:-${XDG_RUNTIME_DIR:-/tmp}/program-$$.log}
    "$@" >"$PROGRAM_LOG" 2>&1 &
    PROGRAM_PID=$!
    if ! await_window WINDOW $HANG "Работа с CLIPS" "$PROGRAM_PID"; then
        if kill -0 "$PROGRAM_PID" 2>/dev/null; then
            echo "the program is still running, and waits here:" >&2
            thread_stacks "$PROGRAM_PID" >&2
            hang_context "$PROGRAM_PID" >&2
        fi
        fail "no main window appeared within $HANG s"
    fi
    # Placed once the frame is known and the outer rectangle is the designed
    # one; PLACED=elsewhere for a test whose window is not placed there (it
    # waits for its own place).
    [ "${PLACED:-}" = elsewhere ] ||
        eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || true
    menu_bar_height "$WINDOW" >/dev/null
}

# wait_exit PID SECONDS: waits for the program to end; sets EXIT_STATUS to
# its status, or to "still running". Not for use in $(...): only this shell
# can collect its own children.
wait_exit() {
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; do
        if [ $SECONDS -ge $deadline ]; then
            EXIT_STATUS="still running"
            return
        fi
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$1" || EXIT_STATUS=$?
}

# menu_bar_height ID: rows from the client's top to the picture's first row,
# whose leftmost pixel is the picture's wall colour. Measured once the window
# shows it (another window may cover it for a moment), then kept: the bar
# never changes its height.
WALL="233,223,199"
declare -A MENU_BARS=()
menu_bar_height() {
    if [ -z "${MENU_BARS[$1]:-}" ]; then
        local x y h column found="" deadline=$((SECONDS + HANG))
        while [ -z "$found" ] && [ $SECONDS -lt $deadline ]; do
            read -r x y _ h < <(client_geometry "$1")
            column=$(import -window root -crop "1x120+$x+$y" -depth 8 rgb:- | od -An -v -tu1 -w3 |
                awk '{print $1 "," $2 "," $3}')
            # Not there yet is no error: the window may not be drawn yet.
            found=$(echo "$column" | { grep -n -m1 "^$WALL\$" || true; } | cut -d: -f1 | awk '{print $1 - 1}')
            [ -n "$found" ] || sleep 0.05
        done
        [ -n "$found" ] || fail "the picture does not show under the menu bar"
        MENU_BARS[$1]=$found
    fi
    echo "${MENU_BARS[$1]}"
}

# bar_item_x INDEX: how far from the client's left edge the centre of bar
# item INDEX lies (1 "Файл", 2 "Список документов", 3 "Названия отделов",
# 4 "Помощь"), found by the gaps of the bar's background between the captions
# the first time, then kept: the bar does not change. For a bar of one row;
# large-fonts.sh asks the screen reader where a wrapped bar's items are.
declare -A BAR_ITEMS=()
bar_item_x() {
    if [ -z "${BAR_ITEMS[$WINDOW]:-}" ]; then
        local x y w bar
        read -r x y w _ < <(client_geometry "$WINDOW")
        bar=$(menu_bar_height "$WINDOW")
        BAR_ITEMS[$WINDOW]=$(import -window root -crop "${w}x1+$x+$((y + bar / 2))" -depth 8 gray:- |
            od -An -v -tu1 -w1 | awk -v gap=8 '{ ink = ($1 < 128) } ink && !inside { start = NR; inside = 1 }
                ink { last = NR } !ink && inside && NR - last > gap { print int((start + last) / 2) - 1; inside = 0 }' |
            tr '\n' ' ')
    fi
    local centre
    centre=$(echo "${BAR_ITEMS[$WINDOW]}" | cut -d' ' -f"$1")
    [ -n "$centre" ] || fail "no bar item $1 (centres: ${BAR_ITEMS[$WINDOW]})"
    echo "$centre"
}

# click_bar_until INDEX SECONDS CONDITION...: clicks bar item INDEX until
# CONDITION holds within SECONDS of a click.
# A window that has just appeared may take the focus back and undo the
# click, so it is tried up to three times; each try waits long enough that
# only a lost click, never a slow answer, is tried again (a second click on
# an item that was only slow to answer would close its drop-down again).
click_bar_until() {
    local at seconds=$2 x y try
    bar_item_x "$1" >/dev/null  # measured here, in this shell, where it is kept
    at=$(bar_item_x "$1")
    shift 2
    for try in 1 2 3; do
        xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
        read -r x y _ _ < <(client_geometry "$WINDOW")
        xdotool mousemove $((x + at)) $((y + $(menu_bar_height "$WINDOW") / 2)) click 1
        wait_until "$seconds" "$@" && return 0
    done
    return 1
}

# open_file_menu: opens "Файл" of the main window. Its drop-down takes the
# keyboard, whichever window has the focus.
open_file_menu() {
    click_bar_until 1 20 sh -c "xdotool search --onlyvisible --pid $PROGRAM_PID --class clipsdocs | grep -vx $WINDOW" ||
        fail "the drop-down did not open"
}

# choose_exit: "Файл", then its last item, "Выход"; done once the window is
# gone. A window that has just appeared elsewhere may take the keyboard from
# the drop-down before the keys arrive, so it is tried up to three times.
choose_exit() {
    local try
    for try in 1 2 3; do
        open_file_menu
        xdotool key Up Return
        wait_until 20 sh -c "! xwininfo -id $WINDOW 2>/dev/null | grep -q IsViewable" && return 0
    done
    fail "Выход did not close the window"
}

# open_file_dialog ITEM: "Файл", then ITEM (1 "Загрузить ЭС", 2 "Открыть
# документ") of its drop-down; sets DIALOG to the open dialog's window.
open_file_dialog() {
    open_file_menu
    local i
    for i in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    await_window DIALOG $HANG "Открыть|Open" || fail "no file dialog"
    # Keys typed next go to the window with the focus.
    eventually $HANG '[ "$(xdotool getwindowfocus)" = "$DIALOG" ]' || fail "the file dialog did not take the focus"
}

# choose_file ITEM PATH: "Файл", then ITEM (1 or 2) of its drop-down, then
# PATH typed into the file dialog and confirmed.
choose_file() {
    open_file_dialog "$1"
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
}

# open_bar_command INDEX: clicks the bar-level command INDEX (2, 3 or 4), and
# waits for its message dialog (the one captioned "clipsdocs"). A click that lands while the dialog is up is
# refused by it, so trying again is safe.
open_bar_command() {
    click_bar_until "$1" 20 window_named clipsdocs || fail "the bar command $1 opened no dialog"
}

# ok_button_at ID: "X Y" on the screen inside the OK button of message
# dialog ID. The button sits at the middle of the dialog's foot: up from the
# bottom edge of the middle column, the first pixel that is not the
# dialog's background is the button's lower border.
ok_button_at() {
    local x y w h border
    read -r x y w h < <(client_geometry "$1")
    border=$(import -window root -crop "1x$h+$((x + w / 2))+$y" -depth 8 rgb:- | od -An -v -tu1 -w3 |
        awk '{ row[NR] = $0 } END { for (i = NR - 1; i > 0; i--) if (row[i] != row[NR]) { print i; exit } }')
    [ -n "$border" ] || fail "no OK button at the foot of dialog $1"
    echo "$((x + w / 2)) $((y + border - 6))"
}

# The ways a message dialog closes, each a user's own: Enter on the main
# keyboard and on the keypad, Space on the OK button (which has the focus),
# Esc, a click on OK, and the window manager's Alt+F4.
CLOSING_WAYS=(Return KP_Enter space Escape click alt+F4)

# close_dialog ID WAY: closes message dialog ID by WAY (one of CLOSING_WAYS)
# and waits until it is gone.
close_dialog() {
    local dialog=$1 at
    eventually $HANG '[ "$(xdotool getwindowfocus)" = "$dialog" ]' || fail "dialog $dialog did not take the focus"
    if [ "$2" = click ]; then
        at=$(ok_button_at "$dialog")
        # shellcheck disable=SC2086
        xdotool mousemove $at click 1
    else
        xdotool key "$2"
    fi
    eventually $HANG "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" || fail "$2 did not close dialog $dialog"
}

# own_terminal FOLDER TERMINAL: the test's own x-terminal-emulator, never the
# system's alternative: FOLDER/x-terminal-emulator leads to the file
# TERMINAL, as Debian's alternative does, and FOLDER goes first in PATH.
own_terminal() {
    mkdir -p "$1"
    ln -s "$2" "$1/x-terminal-emulator"
    export PATH="$1:$PATH"
}

# map_letters TEXT: gives each letter of TEXT beyond ASCII a key of its own in
# the keyboard map, so that xdotool types it without changing the map just
# before the key press: a window that reads the key before the new map
# reaches it loses the letter. Call it before the windows that read them
# start.
map_letters() {
    local spare letter i=0
    mapfile -t spare < <(xmodmap -pke | awk '$1 == "keycode" && NF == 3 && $2 > 8 {print $2}')
    for letter in $(printf '%s' "$1" | tr -d '\000-\177' | grep -o . | sort -u); do
        [ "$i" -lt "${#spare[@]}" ] || fail "map_letters: no spare key left for $letter"
        xmodmap -e "keycode ${spare[$i]} = $(printf 'U%04X' "'$letter")"
        i=$((i + 1))
    done
}

# picked_out: the open dialog (DIALOG) shows a row picked out, drawn in the
# highlight colour.
picked_out() {
    [ "$(import -window "$DIALOG" -depth 8 rgb:- | od -An -v -tu1 -w3 | grep -c '^ *0 *0 *128$')" -gt 0 ]
}
