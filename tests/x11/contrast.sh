#!/usr/bin/env bash
# The classic look follows a high-contrast desktop and nothing else: the menu
# bar's background, right of its last item, in the scheme's window colour
# when the theme named is a high-contrast one, and the classic grey under any
# other name or none. The theme is named as desktops name it: GTK_THEME, or
# the XSETTINGS manager's Net/ThemeName (GNOME's settings daemon sends
# "HighContrast" there while its high-contrast switch is on), here from a real
# manager, xsettingsd, run for the case; GTK_THEME, when set, wins.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
work=$(mktemp -d)
settings_pid=
cleanup() {
    [ -z "$settings_pid" ] || stop_ours "$settings_pid"
    [ -z "${PROGRAM_PID:-}" ] || stop_ours "$PROGRAM_PID"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# settings_manager THEME: an XSETTINGS manager naming THEME, until the next
# call; "-" is none at all.
settings_manager() {
    if [ -n "$settings_pid" ]; then
        kill "$settings_pid"
        wait "$settings_pid" 2>/dev/null || true
        settings_pid=
    fi
    [ "$1" != - ] || return 0
    printf 'Net/ThemeName "%s"\n' "$1" >"$work/xsettingsd.conf"
    xsettingsd -c "$work/xsettingsd.conf" >"$work/xsettingsd.log" 2>&1 &
    settings_pid=$!
    eventually $HANG 'grep -q "Took ownership of selection _XSETTINGS_S0" "$work/xsettingsd.log"' ||
        { cat "$work/xsettingsd.log" >&2; fail "xsettingsd did not take the XSETTINGS selection"; }
}

bar_colour() {  # GTK_THEME SHOT: the bar's colour with it set so (an empty one is none), the window kept in SHOT
    GTK_THEME=$1 start_program "$program"
    local x y w
    read -r x y w _ < <(client_geometry "$WINDOW")
    pixel $((x + w - 4)) $((y + 4))
    import -window "$WINDOW" "${ARTIFACTS:-/tmp}/clipsdocs-contrast-$2.png" 2>/dev/null || true
    kill "$PROGRAM_PID"
    wait_exit "$PROGRAM_PID" 20
    PROGRAM_PID=
}

# XSETTINGS' theme ("-": no manager), GTK_THEME ("-": not set), the bar's colour.
while read -r xsettings gtk expected; do
    settings_manager "$xsettings"
    check "the bar's colour under Net/ThemeName '$xsettings' and GTK_THEME='${gtk#-}'" "$expected" \
        "$(bar_colour "${gtk#-}" "xsettings-$xsettings-gtk-${gtk//:/-}")"
done <<'CASES'
- HighContrastInverse 0,0,0
- HighContrast 255,255,255
- HighContrast:dark 255,255,255
- Adwaita 212,208,200
- - 212,208,200
HighContrast - 255,255,255
HighContrastInverse - 0,0,0
Adwaita - 212,208,200
HighContrast Adwaita 212,208,200
Adwaita HighContrast 255,255,255
CASES
