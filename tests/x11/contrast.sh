#!/usr/bin/env bash
# The classic look follows a high-contrast desktop and nothing else: the menu
# bar's background, right of its last item, in the scheme's window colour
# when the theme named is a high-contrast one, and the classic grey under any
# other name or none. The theme is named as desktops name it: GTK_THEME, or
# the XSETTINGS manager's Net/ThemeName (GNOME's settings daemon sends
# "HighContrast" there while its high-contrast switch is on), here from a real
# manager, xsettingsd, run for the case; GTK_THEME, when set, wins.
# Then, measured on a screenshot of the open dialog in each look, text
# against its background (WCAG): the place picked out at least 4.5:1 and
# the disabled Back and Forward at least 3:1.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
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

# The open dialog in the classic look and in the high-contrast ones, started
# in the home folder, which is picked out among the places, with nowhere to
# go back or forward to yet.
settings_manager -
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME=$work/home
mkdir -p "$HOME"
cd "$HOME"
for theme in - HighContrast HighContrastInverse; do
    GTK_THEME=${theme#-} start_program "$program"
    open_file_dialog 1
    shot=${ARTIFACTS:-/tmp}/clipsdocs-contrast-open-$theme.png
    boxes=$(PROGRAM_PID=$PROGRAM_PID /usr/bin/python3 "$here/a11y.py" boxes) || { echo "$boxes" >&2; fail "no boxes from the open dialog"; }
    import -window root "$shot"
    while read -r what x y w h enabled name; do
        read -r measured drawn background < <(/usr/bin/python3 "$here/contrast-of.py" "$shot" "$x" "$y" "$w" "$h")
        least=4.5
        if [ "$what" != place ]; then
            [ "$enabled" = 0 ] || fail "«$name» is enabled with nowhere to go"
            least=3
        fi
        echo "$theme: $what «$name»: $measured:1 ($drawn on $background), at least $least wanted"
        awk -v m="$measured" -v l="$least" 'BEGIN { exit !(m >= l) }' ||
            fail "$theme: $what «$name» reads $measured:1 ($drawn on $background) against the $least:1 wanted; screenshot $shot"
    done <<<"$boxes"
    kill "$PROGRAM_PID"
    wait_exit "$PROGRAM_PID" 20
    PROGRAM_PID=
done
