#!/usr/bin/env bash
# The window at a large font setting (144 dpi, through Xft.dpi and
# QT_FONT_DPI): its outer frame where it is at 96 dpi, the menu's captions at
# the larger size on two rows, each on the screen inside the window, each
# opening its command on one click and from the keyboard, and a screen reader
# told of the one the keyboard is on.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Xft.dpi: 144" | xrdb -merge
export QT_FONT_DPI=144 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
reader() { PROGRAM_PID=$PROGRAM_PID /usr/bin/python3 "$here/a11y.py" "$@"; }
ours() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }

start_program "$program"
check "outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
import -window root -crop 353x336+305+187 "${ARTIFACTS:-/tmp}/clipsdocs-144dpi.png" 2>/dev/null || true

reader menubar >"$work/items"
check "the bar's items" "Файл|Список документов|Названия отделов|Помощь" \
    "$(cut -d' ' -f5- "$work/items" | paste -sd'|')"
read -r cx cy cw ch < <(client_geometry "$WINDOW")
while read -r x y w h name; do
    [ "$x" -ge "$cx" ] && [ "$y" -ge "$cy" ] && [ $((x + w)) -le $((cx + cw)) ] && [ $((y + h)) -le $((cy + ch)) ] ||
        fail "«$name» at $x,$y ${w}x$h is not inside the client area $cx,$cy ${cw}x$ch"
    # Taller than the bar's items at 96 dpi (18 pixels): the font is not shrunk.
    [ "$h" -ge 24 ] || fail "«$name» is $h pixels high"
done <"$work/items"
rows=$(cut -d' ' -f2 "$work/items" | sort -u | wc -l)
check "the captions take two rows" 2 "$rows"
echo "ok: all four captions inside the window, on two rows"

# One click on each. «Файл» drops down; the others open their dialogs.
click_item() {
    local x y w h
    read -r x y w h _ < <(sed -n "$1p" "$work/items")
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
before=$(ours)
click_item 1
eventually $HANG '[ "$(ours)" -gt "$before" ]' || fail "a click on «Файл» dropped nothing down"
xdotool key Escape Escape
eventually $HANG '[ "$(ours)" = "$before" ]' || fail "the drop-down stayed"
for item in 2 3 4; do
    click_item "$item"
    eventually $HANG 'window_named clipsdocs' || fail "a click on bar item $item opened no dialog"
    xdotool key Escape
    eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
done
echo "ok: each caption opens its command on one click"

# From the keyboard: F10 picks out «Файл», and the reader is told; Right goes
# along the bar, across its rows; Enter runs what it is on.
for item in 2 3 4; do
    xdotool windowactivate --sync "$WINDOW" key F10
    [ "$item" != 2 ] || FOCUSED="Файл" reader focused
    for _ in $(seq $((item - 1))); do xdotool key Right; done
    xdotool key Return
    eventually $HANG 'window_named clipsdocs' || fail "F10, Right ×$((item - 1)), Enter opened no dialog"
    xdotool key Escape
    eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
done
echo "ok: each bar command opens from the keyboard"

xdotool windowactivate --sync "$WINDOW" key F10 Return Up Return
wait_exit "$PROGRAM_PID" $HANG
check "F10, Enter, Up, Enter (Выход) ends the program with status 0" 0 "$EXIT_STATUS"
