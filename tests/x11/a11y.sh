#!/usr/bin/env bash
# The program through a screen reader's eyes (AT-SPI, as Orca uses it) and
# the keyboard, in Russian: F10 selects «Файл» and Enter opens it; a message
# dialog's text reads line by line, exactly, the dialog is modal and the main
# window insensitive under it; the open dialog is modal, its buttons, lists
# and places are named in Russian, and its list has a current row once it has
# the focus.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
print_text=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=ru_RU.UTF-8 LANGUAGE=ru
reader() { PROGRAM_PID=$PROGRAM_PID /usr/bin/python3 "$here/a11y.py" "$@"; }
ours() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }

start_program "$program"
reader main

# F10, then Enter: «Файл» drops down.
before=$(ours)
xdotool windowactivate --sync "$WINDOW" key F10
xdotool key Return
eventually $HANG '[ "$(ours)" -gt "$before" ]' || fail "F10 and Enter did not open «Файл»"
xdotool key Escape Escape
eventually $HANG '[ "$(ours)" = "$before" ]' || fail "the drop-down stayed"
echo "ok: F10 selects «Файл» and Enter opens it"

# A reference text, line by line.
"$print_text" Otdel >"$work/otdel.txt"
open_bar_command 3
EXPECTED_TEXT=$work/otdel.txt reader message
xdotool key Escape
eventually $HANG '! window_named clipsdocs' || fail "the dialog stayed"
reader main

# The open dialog, in Russian.
open_file_dialog 1
printf '%s\n' "Назад" "Вперёд" "Родительский каталог" >"$work/names.txt"
import -window "$DIALOG" "${ARTIFACTS:-/tmp}/clipsdocs-open-ru.png" 2>/dev/null || true
NAMES=$work/names.txt PLACES="Боковая панель" HOME_PLACE="Домашний каталог" reader open
xdotool key ctrl+l Return
reader listrow
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "the open dialog stayed"
choose_exit
