#!/usr/bin/env bash
# Text at twice the size (192 dpi, through Xft.dpi and QT_FONT_DPI) on a
# 1280 x 1024 screen: the main window, a message and the open dialog each
# wholly on the screen, and the open dialog's name column wide enough for a
# long name, whole.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Xft.dpi: 192" | xrdb -merge
export QT_FONT_DPI=192 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')

inside() {  # ID: its frame wholly on the screen
    local x y w h
    read -r x y w h < <(outer_geometry "$1")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]
}
# on_screen WHAT ID: waits for it to be placed on the screen.
on_screen() {
    eventually $HANG "inside $2" || fail "$1 at $(outer_geometry "$2") is not on the ${screen_w}x$screen_h screen"
    echo "ok: $1 on the screen, at $(outer_geometry "$2")"
}

# Larger than designed, the window has a place of its own.
PLACED=elsewhere start_program "$program"
on_screen "the main window" "$WINDOW"
ours() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }
before=$(ours)
xdotool windowactivate --sync "$WINDOW" key F10 Down
eventually $HANG '[ "$(ours)" -gt "$before" ]' || fail "F10 and Down did not open «Файл»"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-192dpi-file-menu.png" 2>/dev/null || true
xdotool key Escape Escape
eventually $HANG '[ "$(ours)" = "$before" ]' || fail "the drop-down stayed"

xdotool windowactivate --sync "$WINDOW" key F10 Right Return
wait_until $HANG window_named clipsdocs || fail "«Список документов» opened no message"
on_screen "the message" "$(window_named clipsdocs)"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-192dpi-message.png" 2>/dev/null || true
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the message stayed"

# The open dialog, in a folder holding a file of a long name: entered by its
# path, the list has the keyboard and the name, picked out, fills the name line.
long_name="Приказ о движении студентов, весна 2027.txt"
mkdir "$work/long"
touch "$work/long/$long_name"
xdotool windowactivate --sync "$WINDOW" key F10 Return Return
wait_until $HANG window_named "Открыть|Open" || fail "no open dialog"
DIALOG=$(window_named "Открыть|Open")
xdotool key ctrl+a
xdotool type --delay 10 "$work/long"
xdotool key Return
# The name column's width and the long name's, as a screen reader finds
# them: the column's header and the name line's characters, in the one font
# both are drawn in (Qt's bridge gives sizes in its own units, which 192 dpi
# makes half the screen's, the same for both).
widths=$(PROGRAM_PID=$PROGRAM_PID LONG_NAME=$long_name /usr/bin/python3 - <<'PY'
import os, time, pyatspi
pid, name = int(os.environ["PROGRAM_PID"]), os.environ["LONG_NAME"]
def walk(n, d=0):
    yield n
    if d < 25:
        for c in n:
            yield from walk(c, d + 1)
def measure(app):
    column, text = None, None
    for n in walk(app):
        role = n.getRole()
        if role == pyatspi.ROLE_TABLE_COLUMN_HEADER and n.name == "Имя":
            column = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        elif role == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_EDITABLE):
            t = n.queryText()
            if t.getText(0, -1) == name:
                first = t.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
                last = t.getCharacterExtents(len(name) - 1, pyatspi.DESKTOP_COORDS)
                text = last[0] + last[2] - first[0]
    return column, text
for _ in range(100):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            column, text = measure(app)
            if column and text:
                print(column, text)
                raise SystemExit
    time.sleep(0.2)
print(0, 0)
PY
)
read -r column text <<<"$widths"
[ "$text" -gt 0 ] || fail "the long name never filled the name line, or the list has no name column"
on_screen "the open dialog, in the folder of the long name" "$DIALOG"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-192dpi-open.png" 2>/dev/null || true
# Its icon, 16 wide, beside the text.
[ "$column" -ge $((text + 16)) ] ||
    fail "the name column ($column) is narrower than the long name ($text) and its icon: the name is cut"
echo "ok: the name column ($column) holds the long name ($text) and its icon"
xdotool key Escape
choose_exit
