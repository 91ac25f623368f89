#!/usr/bin/env bash
# xterm-font.sh PROGRAM BUILD FIXTURES: xterm draws Russian whether or not the
# X server has the ISO 10646 bitmap fonts, and is given a scalable face only
# where it has not. With the server's font path set to its built-in fonts
# alone (a minimal install), then to those and xfonts-base's, a knowledge
# base opens through the launcher in xterm: its command line has the
# scalable face exactly in the first case, and in the screenshot the line
# «Загружается база знаний …», the first of the session, begins at the left
# edge as the ASCII line below it does (Cyrillic drawn as blanks would leave
# it beginning at the «).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$2 fixtures=$3
work=$(mktemp -d)
started=()
trap 'stop_ours "${started[@]}"; rm -rf "$work"' EXIT
own_terminal "$work/bin" /usr/bin/xterm
mkdir "$work/kb"
cp "$fixtures/route.clp" "$work/kb/route.clp"
unicode_fixed=-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1
misc=/usr/share/fonts/X11/misc

# ink_lines WINDOW: for each line of text in the window's picture, top to
# bottom, "TOP LEFT": its first row and its leftmost pixel not of the
# background (the commonest colour).
ink_lines() {
    local width height
    read -r _ _ width height < <(client_geometry "$1")
    import -window "$1" -depth 8 gray:- 2>/dev/null | python3 -c '
import sys, collections
w, h = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
if len(data) < w * h:
    sys.exit(1)
background = collections.Counter(data).most_common(1)[0][0]
inked = None
for y in range(h):
    row = data[y * w:(y + 1) * w]
    xs = [x for x in range(w) if abs(row[x] - background) > 64]
    if xs and inked is None:
        inked = [y, min(xs)]
    elif xs:
        inked[1] = min(inked[1], min(xs))
    elif inked is not None:
        print(*inked)
        inked = None
' "$width" "$height"
}

cases=(
    "without the bitmap fonts|built-ins|-fa Monospace"
    "with the bitmap fonts|$misc,built-ins|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r what path scalable <<<"$case"
    xset fp= "$path"
    listed=$(xlsfonts -fn "$unicode_fixed" 2>/dev/null || true)
    if [ -z "$scalable" ] && [ -z "$listed" ]; then
        fail "$what: the server does not list $unicode_fixed with the font path $path (is xfonts-base installed?)"
    fi
    [ -n "$scalable" ] && [ -n "$listed" ] && fail "$what: the server lists $unicode_fixed with its built-in fonts alone"
    "$build/clipsdocs-clips" "$work/kb/route.clp" >"$work/launcher.log" 2>&1 ||
        fail "$what: the launcher failed: $(cat "$work/launcher.log")"
    eventually $HANG 'xterm=$(pgrep -n -f "^/usr/bin/xterm .*$work/kb") && of_our_display "$xterm"' ||
        fail "$what: no xterm came for the knowledge base"
    started+=("$xterm")
    args=$(tr '\0' ' ' <"/proc/$xterm/cmdline")
    if [ -n "$scalable" ]; then
        [[ $args == *" $scalable "* ]] || fail "$what: expected xterm to be given '$scalable'; its command line: $args"
    else
        [[ $args != *" -fa "* ]] || fail "$what: expected xterm to draw with the server's font, no -fa; its command line: $args"
    fi
    await_window window $HANG route.clp "$xterm" || fail "$what: xterm's window did not show"
    # Drawn to the prompt: the session's eight lines, the last «CLIPS>».
    eventually $HANG '[ "$(ink_lines "$window" | wc -l)" -ge 8 ]' ||
        fail "$what: xterm drew $(ink_lines "$window" | wc -l) lines of text, expected at least 8"
    shot="${ARTIFACTS:-/tmp}/clipsdocs-xterm-font-${what// /-}.png"
    import -window "$window" "$shot" 2>/dev/null || true
    read -r _ russian < <(ink_lines "$window" | sed -n 1p)
    read -r _ ascii < <(ink_lines "$window" | sed -n 2p)
    [ "$russian" -le $((ascii + 2)) ] ||
        fail "$what: the Russian first line begins at x=$russian, the ASCII line below it at x=$ascii: Cyrillic drawn as blanks (screenshot: $shot; the lines: $(ink_lines "$window" | tr '\n' ';'))"
    echo "ok: $what: xterm is given ${scalable:-no scalable face} and draws the Russian line from x=$russian, as the ASCII one from x=$ascii ($shot)"
    kill "$xterm"
    eventually $HANG '! kill -0 "$xterm" 2>/dev/null' || fail "$what: xterm did not end"
done
