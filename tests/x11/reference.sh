#!/usr/bin/env bash
# The reference commands in the real program: each bar-level item opens its
# dialog on one click, captioned with the program's title (a copy named
# DOCS.EXE says "Docs"); while a dialog is up the main window does not answer.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/DOCS.EXE"

dialogs() { xdotool search --onlyvisible --name '^Docs$' 2>/dev/null | wc -l; }

click_bar_item() {  # INDEX, 1 for Файл
    local x y c
    read -r x y _ _ < <(client_geometry "$WINDOW")
    c=$(bar_item_x "$1")
    xdotool mousemove $((x + c)) $((y + $(menu_bar_height "$WINDOW") / 2)) click 1
}

our_windows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }

start_program "$work/DOCS.EXE"
bar_item_x 4 >/dev/null
check "four items on the bar" 4 "$(echo ${BAR_ITEMS[$WINDOW]} | wc -w)"
# Without a dialog, that click on "Файл" does open its drop-down.
before=$(our_windows)
click_bar_item 1
eventually $HANG '[ "$(our_windows)" -gt "$before" ]' || fail "Файл opened no drop-down"
xdotool key Escape
eventually $HANG '[ "$(our_windows)" = "$before" ]' || fail "the drop-down stayed open"
for item in 2 3 4; do
    click_bar_item "$item"
    eventually $HANG '[ "$(dialogs)" = 1 ]' || fail "bar item $item opened no dialog with one click"
    dialog=$(xdotool search --onlyvisible --name '^Docs$' | head -n1)
    check "bar item $item: the dialog is modal" 1 "$(xprop -id "$dialog" _NET_WM_STATE | grep -c _NET_WM_STATE_MODAL)"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-dialog-$item.png" 2>/dev/null || true
    # The main window's menu does not answer while the dialog is up: "Файл"
    # (outside the dialog) opens no drop-down. The program takes the click
    # before the Esc that follows it: had the click opened the drop-down, Esc
    # would close that and leave the dialog, or the drop-down would stay.
    before=$(our_windows)
    click_bar_item 1
    close_dialog "$dialog" Escape
    check "bar item $item: the menu is unavailable under the dialog" "$((before - 1))" "$(our_windows)"
done
echo "ok: each bar-level item opens its dialog on one click, captioned Docs"
kill "$PROGRAM_PID"
