#!/usr/bin/env bash
# clips-window.sh PROGRAM BUILD FIXTURES: the knowledge-base window, the road
# a knowledge base takes, with the real program, dialog, window and CLIPS.
#  - A Windows-1251 knowledge base chosen under "Загрузить ЭС" opens in the
#    window, captioned with its name, loaded, in its folder, and says so; Ctrl+E and Ctrl+R
#    («Сброс», «Запуск») ask its question about «ш щ ъ ы ь э ю я», and the
#    answer typed in gets the Russian answer: read the way a screen reader
#    reads it, from the window's terminal through AT-SPI.
#  - Two windows at once, each answering; one closed by the window manager
#    ends its program alone; (exit) ends the other.
#  - At 192 dpi the window is larger, as far as the screen goes; in high contrast it takes the scheme's
#    colours. Screenshots of each are kept.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
build=$2
fixtures=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
ours=()  # the windows' programs, by PID
trap 'stop_ours "${ours[@]}" ${PROGRAM_PID:-}; rm -rf "$work"' EXIT
mkdir "$work/home"
export HOME="$work/home" XDG_DATA_DIRS="$build/share:/usr/share" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset XDG_CONFIG_HOME XDG_DATA_HOME
shots=${ARTIFACTS:-/tmp}

iconv -f UTF-8 -t CP1251 "$fixtures/letters.clp" >"$work/letters.clp"
cp "$work/letters.clp" "$work/second.clp"

transcript() { PROGRAM_PID=$1 /usr/bin/python3 "$here/a11y.py" terminal 2>&1; }
# says PID TEXT: the window of PID comes to show TEXT.
says() {
    SAYS_PID=$1 SAYS_TEXT=$2
    eventually $HANG '[[ "$(transcript "$SAYS_PID")" == *"$SAYS_TEXT"* ]]' ||
        fail "the window of $1 did not come to say '$2'; its transcript:
$(transcript "$1")"
    echo "ok: the window of $1 says '$2'"
}
# type_into WINDOW KEYS...: each line typed once WINDOW has the focus.
type_into() {
    local window=$1 line
    shift
    for line in "$@"; do
        if [ "$(xdotool getwindowfocus)" != "$window" ]; then
            xdotool windowactivate --sync "$window" 2>/dev/null || true
            eventually $HANG '[ "$(xdotool getwindowfocus)" = "$window" ]' || fail "window $window did not take the focus"
        fi
        case $line in
        key:*) xdotool key "${line#key:}" ;;
        *) xdotool type --delay 20 "$line" && xdotool key Return ;;
        esac
    done
}
# opened NAME: the window captioned after NAME, opened through the program's
# "Загрузить ЭС"; sets KB and KB_PID.
opened() {
    choose_file 1 "$work/$1"
    await_window KB $HANG "$1 — CLIPS" || fail "no window captioned '$1 — CLIPS' appeared"
    KB_PID=$(xdotool getwindowpid "$KB")
    ours+=("$KB_PID")
    check "$1 opens in the knowledge-base window's program" clipsdocs-kb "$(ps -o comm= -p "$KB_PID")"
    check "$1: CLIPS works in its folder" "$work" "$(readlink "/proc/$KB_PID/cwd")"
}
ended() {  # ended PID: the process is gone (or a zombie)
    ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]
}
question="Какая буква идёт после щ: ш щ ъ ы ь э ю я? "
right="Верно: после щ идёт ъ, за ней ы ь э ю я"
# consult WINDOW PID ANSWER REPLY: «Сброс» and «Запуск» by their keys, and
# the question; ANSWER typed, and REPLY.
consult() {
    type_into "$1" key:ctrl+e key:ctrl+r
    says "$2" "CLIPS> (reset)
CLIPS> (run)
$question"
    type_into "$1" "$3"
    says "$2" "${question}$3
$4"
}

# The answers typed have keys of their own from the start.
map_letters "ъш"
start_program "$program"

opened letters.clp
first=$KB_PID
first_window=$KB
says "$first" "Загружается база знаний «letters.clp».
Она записана в Windows-1251: CLIPS получает её в UTF-8, файл остаётся как был."
consult "$KB" "$first" ъ "$right"
buttons=$(PROGRAM_PID=$first /usr/bin/python3 "$here/a11y.py" buttons | paste -sd '|')
check "the buttons by name" "Сброс|Запуск|Прервать|Загрузить заново" "$buttons"
import -window "$KB" "$shots/clipsdocs-kb-window.png" 2>/dev/null || true

# A second window beside the first; each answers its own.
opened second.clp
second=$KB_PID
says "$second" "Загружается база знаний «second.clp».
Она записана в Windows-1251: CLIPS получает её в UTF-8, файл остаётся как был."
type_into "$KB" '(reset)' '(run)'
says "$second" "$question"
type_into "$first_window" key:ctrl+e key:ctrl+r
says "$first" "CLIPS> (reset)
CLIPS> (run)
$question"
type_into "$KB" ш
says "$second" "Нет, после щ идёт не ш"
# The first, waiting for its answer, closed by the window manager: its
# program ends, the second's goes on.
xdotool windowactivate --sync "$first_window" key alt+F4
eventually $HANG 'ended "$first"' || fail "the first window's program did not end once it was closed"
echo "ok: a window closed while CLIPS waits for its answer ends its program"
kill -0 "$second" || fail "closing one window ended the other's program"
type_into "$KB" '(exit)'
eventually $HANG 'ended "$second"' || fail "(exit) did not end the second window's program"
echo "ok: (exit) ends the window's program"
choose_exit

# direct ENVIRONMENT... : the window's program started on the knowledge base
# with ENVIRONMENT, answered; sets KB, KB_PID and WIDTH.
direct() {
    env "$@" "$build/clipsdocs-kb" "$work/letters.clp" >>"$work/direct.log" 2>&1 &
    KB_PID=$!
    ours+=("$KB_PID")
    await_window KB $HANG "letters.clp — CLIPS" "$KB_PID" || fail "no window with $*: $(cat "$work/direct.log")"
    consult "$KB" "$KB_PID" ъ "$right"
    read -r KB_X KB_Y WIDTH _ < <(client_geometry "$KB")
}
finish() {
    xdotool windowactivate --sync "$KB" key alt+F4
    eventually $HANG 'ended "$KB_PID"' || fail "the window's program did not end"
    local status=0
    wait "$KB_PID" || status=$?
    [ "$status" = 0 ] || fail "the window's program ended with status $status; it said: $(tail -n 20 "$work/direct.log")"
}
direct QT_FONT_DPI=96
normal_width=$WIDTH
check "the window's face in the classic colours" 212,208,200 "$(pixel $((KB_X + 3)) $((KB_Y + 3)))"
finish
direct QT_FONT_DPI=192
import -window "$KB" "$shots/clipsdocs-kb-window-192dpi.png" 2>/dev/null || true
[ "$WIDTH" -gt $((normal_width * 4 / 3)) ] && [ $((KB_X + WIDTH)) -le 1024 ] ||
    fail "at 192 dpi the window is $WIDTH wide at $KB_X, at 96 dpi $normal_width: not larger, or off the screen"
echo "ok: at 192 dpi the window grows with its text, within the screen ($normal_width to $WIDTH)"
finish
direct GTK_THEME=HighContrastInverse
import -window "$KB" "$shots/clipsdocs-kb-window-high-contrast.png" 2>/dev/null || true
check "the window's face in high contrast" 0,0,0 "$(pixel $((KB_X + 3)) $((KB_Y + 3)))"
finish
