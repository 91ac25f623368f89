#!/usr/bin/env bash
# Text at twice the size (192 dpi, through Xft.dpi and QT_FONT_DPI) on a
# 1280 x 1024 screen: the main window, a message and the open dialog each
# wholly on the screen, and the open dialog's names keeping a column wide
# enough to read them.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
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
    eventually 10 "inside $2" || fail "$1 at $(outer_geometry "$2") is not on the ${screen_w}x$screen_h screen"
    echo "ok: $1 on the screen, at $(outer_geometry "$2")"
}

start_program "$program"
on_screen "the main window" "$WINDOW"

xdotool windowactivate --sync "$WINDOW" key F10 Right Return
wait_until 10 window_named clipsdocs || fail "«Список документов» opened no message"
on_screen "the message" "$(window_named clipsdocs)"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-192dpi-message.png" 2>/dev/null || true
xdotool key Escape
eventually 10 '! window_named clipsdocs' || fail "the message stayed"

xdotool windowactivate --sync "$WINDOW" key F10 Return Return
wait_until 10 window_named "Открыть|Open" || fail "no open dialog"
DIALOG=$(window_named "Открыть|Open")
on_screen "the open dialog" "$DIALOG"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-192dpi-open.png" 2>/dev/null || true
# The columns' headers, as a screen reader finds them.
widths=$(PROGRAM_PID=$PROGRAM_PID /usr/bin/python3 - <<'PY'
import os, time, pyatspi
pid = int(os.environ["PROGRAM_PID"])
def walk(n, d=0):
    yield n
    if d < 25:
        for c in n:
            yield from walk(c, d + 1)
for _ in range(50):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            for n in walk(app):
                if n.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER and n.name == "Имя":
                    widths = [c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width for c in n.parent
                              if c.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER]
                    print(*widths)
                    raise SystemExit
    time.sleep(0.2)
print(0, 0)
PY
)
# Qt's bridge gives sizes in its own units, which 192 dpi makes half the
# screen's: measured against the size column's, which holds "1023.9 KiB".
read -r name size _ <<<"$widths"
[ "$name" -ge "$size" ] || fail "the name column ($name) is narrower than the size column ($size): columns $widths"
echo "ok: the name column ($name) at least as wide as the size column ($size)"
xdotool key Escape
choose_exit
