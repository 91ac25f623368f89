#!/usr/bin/env bash
# The program as a blind user hears it: the real screen reader (Orca) in
# Russian, its speech taken from its debug log (speech-dispatcher speaks into
# a module that makes no sound), driven by the keyboard alone:
#  - «Файл» is said to be collapsed, as something that opens; going down into
#    its drop-down names the first item and not the window again; leaving the
#    menu names the window's picture;
#  - a message's text goes line by line in flat review: its first, second
#    and last lines each alone;
#  - in the open dialog, going up from the name line, or into a folder typed
#    there, leaves the focus there and no list is named; in the list, up and
#    back each read a row.
# Run in ru_RU.UTF-8 (tests/in-locale.sh). Orca runs with a home, settings and
# buses of its own, and is ended by its pid.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
print_text=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
orca_pid=
cleanup() {
    [ -z "$orca_pid" ] || kill "$orca_pid" 2>/dev/null || true
    [ -z "${PROGRAM_PID:-}" ] || kill "$PROGRAM_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export LANGUAGE=ru QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
touch "$HOME/заметки.txt"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "ru" "MALE1" "ru"
CONF

log=$work/orca.log
# Each step's keys are pressed, and after a pause long enough for Orca to
# have spoken, the next step's; what it said in each is checked at the end,
# from the log, against what the step expects: an utterance that must be
# among what it said (hears) or a pattern that must not (never_hears).
names=() times=() wants=()
step() {
    names+=("$1")
    times+=("$(date +%T.%6N)")
    wants+=("")
    echo "== $1"
}
expect() { wants[-1]+="$1"$'\t'"$2"$'\t'"$3"$'\n'; }
hears() { expect hears "$1" "$2"; }
never_hears() { expect never "$1" "$2"; }
pause() { sleep "${1:-4}"; }
said() { /usr/bin/python3 "$here/orca-said.py" "$log" "$@"; }

# check_steps: every step's expectations against what Orca said in it; all
# that Orca said in a step that fails is shown.
check_steps() {
    local i kind what wanted heard failed=0 end
    for i in "${!names[@]}"; do
        end=${times[$((i + 1))]:-99}
        heard=$(said "${times[$i]}" "$end")
        while IFS=$'\t' read -r kind what wanted; do
            [ -n "$kind" ] || continue
            if [ "$kind" = hears ] && ! grep -qxF -- "$wanted" <<<"$heard"; then
                echo "FAIL: ${names[$i]}: $what: expected Orca to say '$wanted'" >&2
            elif [ "$kind" = never ] && grep -qE -- "$wanted" <<<"$heard"; then
                echo "FAIL: ${names[$i]}: $what: expected nothing like '$wanted'" >&2
            else
                echo "ok: ${names[$i]}: $what"
                continue
            fi
            failed=1
            echo "--- what Orca said in that step:" >&2
            sed 's/^/    /' <<<"$heard" >&2
        done <<<"${wants[$i]}"
    done
    return $failed
}

orca --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
# Orca is up once it has said so.
pause 10

step "the main window"
start_program "$program"
xdotool windowactivate --sync "$WINDOW"
hears "the window comes up" "Работа с CLIPS рамка."
pause

step "the menu"
xdotool key F10
hears "F10 selects «Файл», which opens" "Файл свёрнуто."
pause
step "down into «Файл»"
xdotool key Down
hears "Down opens «Файл»" "Загрузить ЭС."
never_hears "the drop-down is inside the menu bar" "Работа с CLIPS"
pause
step "out of the menu"
xdotool key Escape Escape
hears "leaving the menu lands on the named picture" "Работа с CLIPS изображение."
pause

step "a message in flat review"
spisok=$("$print_text" Spisok | tr -d '\r')
line() { sed -n "$1p" <<<"$spisok"; }
xdotool key F10 Right Return
pause
xdotool key KP_Subtract
hears "flat review begins" "Войти в режим общего осмотра."
pause
step "its first line"
xdotool key KP_Insert+KP_Home
hears "the top line alone" "$(line 1)"
pause
step "its second line"
xdotool key KP_Prior
hears "the next line alone" "$(line 2)"
pause
step "its last line"
xdotool key KP_Insert+KP_Prior
pause
xdotool key KP_Home
hears "the line above the bottom one, the button, is the last alone" "$(line 23)"
pause
xdotool key KP_Subtract Escape
eventually 10 '! window_named clipsdocs' || fail "the message stayed"

step "the open dialog"
xdotool key F10 Return Return
hears "the open dialog comes up in the name line" "Имя файла: текст."
pause
step "up a level from the name line"
xdotool key alt+Up
never_hears "the focus stays in the name line" "Подробный вид|Боковая панель|Папка"
pause
step "a folder typed in the name line"
xdotool type "~"
xdotool key Return
never_hears "the focus stays in the name line" "Подробный вид|Боковая панель|Папка|заметки"
pause
step "into the list"
xdotool key shift+Tab
hears "Shift+Tab lands on the list" "Подробный вид дерево."
pause
step "back after up"
xdotool key BackSpace
hears "up from the list: the folder come from" "home."
pause
step "back"
xdotool key alt+Left
hears "back: a row of the folder returned to" "заметки.txt."
pause
xdotool key Escape
eventually 10 '! window_named "Открыть|Open"' || fail "the open dialog stayed"
choose_exit
wait_exit "$PROGRAM_PID" 20
check "the program's exit status" 0 "$EXIT_STATUS"
PROGRAM_PID=
check_steps || fail "Orca did not say what it should"
