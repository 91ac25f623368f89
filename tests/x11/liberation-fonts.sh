#!/usr/bin/env bash
# liberation-fonts.sh PROGRAM FONTS_CONF: the window with only the Liberation
# fonts installed (the fontconfig FONTS_CONF names), as scripts/run.sh leaves
# a fresh system: it comes up, «Файл» drops down, and «Выход» ends it. The
# screenshots, the window and the window with its drop-down open, are kept
# to look at; the fonts themselves are checked by tst_mainwindow_liberation.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
export FONTCONFIG_FILE=$2
shots=${ARTIFACTS:-/tmp}

start_program "$program"
check "outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
import -window root -crop 353x336+305+187 "$shots/clipsdocs-liberation.png"
open_file_menu
import -window root -crop 353x336+305+187 "$shots/clipsdocs-liberation-file-menu.png"
xdotool key Escape
choose_exit
wait_exit "$PROGRAM_PID" "$HANG"
check "«Выход» ends the program with status 0" 0 "$EXIT_STATUS"
echo "ok: the window and its drop-down with only the Liberation fonts; screenshots in $shots"
