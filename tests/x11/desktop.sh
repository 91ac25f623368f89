#!/usr/bin/env bash
# The window under the window manager with-x.sh started (WINDOW_MANAGER): its
# outer frame at the designed place and size, each bar-level command opening
# its dialog on one click, the dialog centred on the screen; and, started
# without a locale, its legacy WM_NAME still the caption.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
wm=${WINDOW_MANAGER:-openbox}

LOG=$XDG_RUNTIME_DIR/program.log start_program env -u LC_ALL -u LANG -u LC_CTYPE "$program"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-desktop-$wm.png" 2>/dev/null || true
check "$wm: outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
check "$wm: the legacy WM_NAME carries the caption" 'WM_NAME(COMPOUND_TEXT) = "Работа с CLIPS"' \
    "$(xprop -id "$WINDOW" WM_NAME)"

# Centred on the part of the screen windows may take: all of it but the
# window manager's own panels (the work area it announces).
work_area() {
    xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ,
}
# Several rounds: a dialog whose placement crosses the window manager's first
# report of its frame lands a title bar off, and that happens only now and then.
# Each round closes the dialog another way, so that each way is seen to work
# under each window manager.
for shown in $(seq 12); do
    item=$((2 + shown % 3))
    open_bar_command "$item"
    await_window dialog $HANG clipsdocs || fail "$wm: the dialog went before it was looked at"
    read -r ax ay aw ah < <(work_area)
    eventually $HANG '[ "$(outer_geometry "$dialog" | awk -v X="$ax" -v Y="$ay" -v W="$aw" -v H="$ah" \
        "{ dx = \$1 + \$3 / 2 - X - W / 2; dy = \$2 + \$4 / 2 - Y - H / 2; print (dx * dx <= 4 && dy * dy <= 4) }")" = 1 ]' ||
        fail "$wm: dialog $item not centred: $(outer_geometry "$dialog") in the work area $ax,$ay ${aw}x$ah"
    [ "$shown" != 2 ] || import -window root "${ARTIFACTS:-/tmp}/clipsdocs-desktop-$wm-dialog.png" 2>/dev/null || true
    close_dialog "$dialog" "${CLOSING_WAYS[shown % ${#CLOSING_WAYS[@]}]}"
done
echo "ok: $wm: each bar-level command opens its dialog, centred, and each way of closing it closes it"
choose_exit
wait_exit "$PROGRAM_PID" $HANG
check "$wm: Выход ends the program with status 0" 0 "$EXIT_STATUS"
