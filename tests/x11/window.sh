#!/usr/bin/env bash
# The main window under a real window manager: its place and outer size, the
# picture at the client's corner, grey beyond it, and minimise, maximise and
# restore leaving it as it was.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1

start_program "$program"
check "outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
check "caption" "Работа с CLIPS" "$(xdotool getwindowname "$WINDOW")"
# The desktop groups the window under its entry by the window's class.
entry=$(dirname "$0")/../../packaging/org.clipsdocs.Clipsdocs.desktop
check "window class as the desktop entry expects" \
    "WM_CLASS(STRING) = \"$(sed -n 's/^StartupWMClass=//p' "$entry")\", \"clipsdocs\"" "$(xprop -id "$WINDOW" WM_CLASS)"
check "the window's icon is the program's" 1 "$(xprop -id "$WINDOW" _NET_WM_ICON | grep -c 'Icon (32 x 32)')"

# Shown without an image plugin: the picture and the icons are decoded
# directly. GIO comes once the window is drawn, on the thread that learns
# the desktop, off the window's.
loaded=$(grep -cE 'imageformats/' "/proc/$PROGRAM_PID/maps" || true)
check "start-up loads no image plugin" 0 "$loaded"
eventually $HANG "grep -qx desktop-watch /proc/$PROGRAM_PID/task/*/comm" ||
    fail "the desktop is not learnt on a thread of its own once the window is drawn; its threads: $(cat /proc/$PROGRAM_PID/task/*/comm | paste -sd ' ')"
echo "ok: the desktop learnt on a thread of its own once the window is drawn"

read -r cx cy cw ch < <(client_geometry "$WINDOW")
# The picture starts right under the menu bar at the client's left edge: its
# first row is the wall's colour, and the row above it is not.
bar=$(menu_bar_height "$WINDOW")
[ "$bar" -gt 10 ] && [ "$bar" -lt 60 ] || fail "menu bar of $bar pixels"
check "picture's last pixel" "156,123,85" "$(pixel $((cx + 344)) $((cy + bar + 280)))"
check "grey after the picture's last column" "128,128,128" "$(pixel $((cx + 345)) $((cy + bar + 100)))"
check "grey after the picture's last row" "128,128,128" "$(pixel $((cx + 100)) $((cy + bar + 281)))"
import -window root -crop "353x336+305+187" "${ARTIFACTS:-/tmp}/clipsdocs-window.png" 2>/dev/null || true

# Enlarged, the client shows grey right of and below the picture.
xdotool windowsize "$WINDOW" 600 500
eventually $HANG '[ "$(client_width "$WINDOW")" = 600 ]' || fail "window did not grow"
check "grey right of the picture" "128,128,128" "$(pixel $((cx + 500)) $((cy + bar + 100)))"
check "grey below the picture" "128,128,128" "$(pixel $((cx + 100)) $((cy + bar + 400)))"
check "picture unchanged" "233,223,199" "$(pixel "$cx" $((cy + bar)))"
xdotool windowsize "$WINDOW" "$cw" "$ch"
eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || fail "window did not shrink back"

# Minimise and restore.
xdotool windowminimize "$WINDOW"
wait_until $HANG sh -c "xwininfo -id $WINDOW | grep -q IsUnMapped" || fail "window did not minimise"
xdotool windowactivate "$WINDOW"
wait_until $HANG sh -c "xwininfo -id $WINDOW | grep -q IsViewable" || fail "window did not come back"
eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || fail "restored window moved: $(outer_geometry "$WINDOW"), client $(client_geometry "$WINDOW")"
echo "ok: minimise and restore"

# Maximise and restore by the frame's maximise button, second from the right:
# a click each. (A double click on the caption is timed by the window
# manager, and on a loaded machine its two clicks can reach it too far apart.)
click_maximise_button() {
    local x y w
    read -r x y w _ < <(outer_geometry "$WINDOW")
    xdotool mousemove $((x + w - 27)) $((y + 9)) click 1
}
click_maximise_button
eventually $HANG '[ "$(client_width "$WINDOW")" -gt 900 ]' || fail "window did not maximise"
check "maximised picture stays at the corner" "233,223,199" "$(pixel "$(client_geometry "$WINDOW" | cut -d' ' -f1)" $(( $(client_geometry "$WINDOW" | cut -d' ' -f2) + bar )))"
click_maximise_button
eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || fail "window did not restore: $(outer_geometry "$WINDOW")"
echo "ok: maximise and restore"

kill "$PROGRAM_PID"
