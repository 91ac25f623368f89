#!/usr/bin/env bash
# Ending the program: "Выход", the close box and Alt+F4 each end it
# with status 0; two starts are two independent windows.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1

close_box() {
    local x y w _h
    read -r x y w _h < <(outer_geometry "$WINDOW")
    # The close box is the rightmost button of the caption bar.
    xdotool mousemove $((x + w - 12)) $((y + 10)) click 1
}

alt_f4() {
    xdotool windowactivate --sync "$WINDOW" key alt+F4
}

for how in choose_exit close_box alt_f4; do
    start_program "$program"
    "$how"
    wait_exit "$PROGRAM_PID" $HANG
    check "$how ends the program with status 0" 0 "$EXIT_STATUS"
done

start_program "$program"
first=$PROGRAM_PID
first_window=$WINDOW
"$program" >/dev/null 2>&1 &
second=$!
wait_until $HANG window_named "Работа с CLIPS" "$second" || fail "the second start showed no window"
WINDOW=$first_window PROGRAM_PID=$first choose_exit
wait_exit "$first" $HANG
check "the first one ends" 0 "$EXIT_STATUS"
kill -0 "$second" || fail "closing the first window ended the second program"
window_named "Работа с CLIPS" "$second" >/dev/null || fail "the second window went away"
echo "ok: two starts give two independent windows"
kill "$second"
