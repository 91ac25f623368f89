#!/usr/bin/env bash
# The classic look follows a high-contrast desktop and nothing else: the menu
# bar's background, right of its last item, in the scheme's window colour
# when the GTK theme named is a high-contrast one, and the classic grey under
# any other name or none (and Xvfb has no XSETTINGS manager to name one).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1

bar_colour() {  # THEME: the bar's colour with GTK_THEME=THEME (an empty one is none)
    GTK_THEME=$1 start_program "$program"
    local x y w
    read -r x y w _ < <(client_geometry "$WINDOW")
    pixel $((x + w - 4)) $((y + 4))
    kill "$PROGRAM_PID"
    wait_exit "$PROGRAM_PID" 20
}

while read -r theme expected; do
    check "the bar's colour under GTK_THEME='${theme#-}'" "$expected" "$(bar_colour "${theme#-}")"
done <<'CASES'
HighContrastInverse 0,0,0
HighContrast 255,255,255
HighContrast:dark 255,255,255
Adwaita 212,208,200
- 212,208,200
CASES
