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

# bar_item_centres: the x of each bar item's centre, left to right, found by
# the gaps of the bar's background between the captions.
bar_item_centres() {
    local x y bar
    read -r x y _ _ < <(client_geometry "$WINDOW")
    bar=$(menu_bar_height "$WINDOW")
    import -window root -crop "351x1+$x+$((y + bar / 2))" -depth 8 gray:- | od -An -v -tu1 -w1 |
        awk -v gap=8 '{ ink = ($1 < 128) } ink && !inside { start = NR; inside = 1 }
            ink { last = NR } !ink && inside && NR - last > gap { print int((start + last) / 2); inside = 0 }'
}

click_bar_item() {  # INDEX, 1 for Файл
    local x y bar c
    read -r x y _ _ < <(client_geometry "$WINDOW")
    bar=$(menu_bar_height "$WINDOW")
    c=$(echo "$CENTRES" | sed -n "${1}p")
    [ -n "$c" ] || fail "no bar item $1 (centres: $(echo $CENTRES))"
    xdotool mousemove $((x + c - 1)) $((y + bar / 2)) click 1
}

our_windows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }

start_program "$work/DOCS.EXE"
CENTRES=$(bar_item_centres)
check "four items on the bar" 4 "$(echo "$CENTRES" | wc -l)"
# Without a dialog, that click on "Файл" does open its drop-down.
before=$(our_windows)
click_bar_item 1
eventually 5 '[ "$(our_windows)" -gt "$before" ]' || fail "Файл opened no drop-down"
xdotool key Escape
eventually 5 '[ "$(our_windows)" = "$before" ]' || fail "the drop-down stayed open"
for item in 2 3 4; do
    click_bar_item "$item"
    eventually 5 '[ "$(dialogs)" = 1 ]' || fail "bar item $item opened no dialog with one click"
    dialog=$(xdotool search --onlyvisible --name '^Docs$' | head -n1)
    check "bar item $item: the dialog is modal" 1 "$(xprop -id "$dialog" _NET_WM_STATE | grep -c _NET_WM_STATE_MODAL)"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-dialog-$item.png" 2>/dev/null || true
    # The main window's menu does not answer while the dialog is up: "Файл"
    # (outside the dialog) opens no drop-down.
    before=$(our_windows)
    click_bar_item 1
    sleep 0.3
    check "bar item $item: the menu is unavailable under the dialog" "$before" "$(our_windows)"
    xdotool key Escape
    eventually 5 '[ "$(dialogs)" = 0 ]' || fail "Esc did not close the dialog"
done
echo "ok: each bar-level item opens its dialog on one click, captioned Docs"
kill "$PROGRAM_PID"
