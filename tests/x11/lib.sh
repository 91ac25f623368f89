# Helpers for the tests that drive the real program in an X server.
# shellcheck shell=bash

fail() {
    echo "FAIL: $*" >&2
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

# start_program COMMAND...: starts it in the background; sets PROGRAM_PID and
# WINDOW. The window is looked up by the pid of the program itself, which
# may be a later process than the one started (setpriv execs it).
start_program() {
    # The program's messages, shown should its window not appear; the X
    # session's runtime folder goes when the session does.
    local log=${LOG:-${XDG_RUNTIME_DIR:-/tmp}/program-$$.log}
    "$@" >"$log" 2>&1 &
    PROGRAM_PID=$!
    if ! wait_until 20 window_named "Работа с CLIPS" "$PROGRAM_PID"; then
        kill -0 "$PROGRAM_PID" 2>/dev/null && echo "the program is still running" >&2
        tail -n 20 "$log" >&2
        fail "no main window appeared"
    fi
    WINDOW=$(window_named "Работа с CLIPS" "$PROGRAM_PID")
    # Placed once the frame is known and the outer rectangle is the designed one.
    eventually 5 '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || true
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
        local x y h column found="" deadline=$((SECONDS + 5))
        while [ -z "$found" ] && [ $SECONDS -lt $deadline ]; do
            read -r x y _ h < <(client_geometry "$1")
            column=$(import -window root -crop "1x120+$x+$y" -depth 8 rgb:- | od -An -v -tu1 -w3 |
                awk '{print $1 "," $2 "," $3}')
            found=$(echo "$column" | grep -n -m1 "^$WALL\$" | cut -d: -f1 | awk '{print $1 - 1}')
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
# click, so it is tried up to three times.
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
    click_bar_until 1 2 sh -c "xdotool search --onlyvisible --pid $PROGRAM_PID --class clipsdocs | grep -vx $WINDOW" ||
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
        wait_until 3 sh -c "! xwininfo -id $WINDOW 2>/dev/null | grep -q IsViewable" && return 0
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
    wait_until 10 window_named "Открыть|Open" || fail "no file dialog"
    DIALOG=$(window_named "Открыть|Open")
    sleep 0.3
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
    click_bar_until "$1" 5 window_named clipsdocs || fail "the bar command $1 opened no dialog"
}

# own_terminal FOLDER TERMINAL: the test's own x-terminal-emulator, never the
# system's alternative: FOLDER/x-terminal-emulator leads to the file
# TERMINAL, as Debian's alternative does, and FOLDER goes first in PATH.
own_terminal() {
    mkdir -p "$1"
    ln -s "$2" "$1/x-terminal-emulator"
    export PATH="$1:$PATH"
}
