#!/usr/bin/env bash
# The program as a blind user hears it: the real screen reader (Orca) in
# Russian, its speech taken from its debug log (speech-dispatcher speaks into
# a module that makes no sound), driven by the keyboard alone:
#  - «Файл» is said to be collapsed, as something that opens; going down into
#    its drop-down names the first item and not the window again; leaving the
#    menu names the window's picture;
#  - two Escapes typed at once while Orca is slow to pass on keys both
#    reach the program, and leave the menu;
#  - a message's text goes line by line in flat review: its first, second
#    and last lines each alone;
#  - in the open dialog, going up from the name line leaves the focus there
#    and no list is named; a folder typed there takes the keyboard into its
#    list, whose first row is said; in the list, up and back each read a row,
#    and Tab goes back to the name line;
#  - a knowledge base chosen under «Загрузить ЭС», with the window still
#    open and without CLIPS's library for the knowledge-base window, runs in
#    CLIPS in a terminal Orca reads (mate-terminal), and Orca
#    goes with it: the question, the next one after the answer typed, and
#    CLIPS's answer are each read;
#  - a console program, with no terminal Orca can read on PATH, is not put
#    in a mute one: the message naming the package to install is read out;
#  - each of the dialog's lists, as the keyboard comes to it, is named and
#    then its current row (its first, when none was current); the name and
#    folder lines' selected text is read whole, to its last letter; the
#    list's menu sorts it by size, and the new order is told;
#  - a program whose bridge to the reader came up only after its window had
#    been activated is still heard: its window, then its focus;
#  - the name line's completions: their coming with how many names and
#    the first, the name Down comes to, their closing on Esc, after which
#    Backspace is heard, and Enter with them up opening nothing;
#  - a Windows-1251 knowledge base in its window: the window by its name,
#    the question as «Сброс» and «Запуск» bring it, the letter typed in
#    answer, the answer after Enter, a button by its name.
# Each step goes on as soon as Orca has said what it expects, read from its
# log as it grows.
# Run in ru_RU.UTF-8 (tests/in-locale.sh). Orca runs with a home, settings and
# buses of its own, and is ended by its pid.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
print_text=$2
build=$3
fixtures=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
orca_pid= recorder_pid= late_bus_pid= late_launcher_pid= terminal_pid= kb_pid=
# running PID: the process is there and has not ended (an ended child of
# ours stays, unreaped, until waited for).
running() { [ -e "/proc/$1" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
# Orca first, and its log's recorder once it has ended: Orca would wait for
# ever on a terminal no one reads.
cleanup() {
    if [ -n "$orca_pid" ]; then
        {
            kill -CONT "$orca_pid" || true
            kill "$orca_pid" || true
            eventually 20 '! running $orca_pid' || kill -KILL "$orca_pid" || true
            wait "$orca_pid" || true
        } 2>/dev/null
    fi
    [ -z "$recorder_pid" ] || stop_ours "$recorder_pid"
    [ -z "$terminal_pid" ] || stop_ours "$terminal_pid"
    [ -z "$late_launcher_pid" ] || stop_ours "$late_launcher_pid"
    [ -z "$late_bus_pid" ] || stop_ours "$late_bus_pid"
    [ -z "${PROGRAM_PID:-}" ] || stop_ours "$PROGRAM_PID"
    [ -z "$kb_pid" ] || stop_ours "$kb_pid"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export LANGUAGE=ru QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# A knowledge base opens in CLIPS through the MIME type and the entry from
# the build folder, as scripts/run.sh has them, in a terminal Orca reads.
export XDG_DATA_DIRS="$build/share:/usr/share"
own_terminal "$work/bin" /usr/bin/mate-terminal
# The Russian answer typed into CLIPS has keys of its own from the start.
map_letters "дао"
# A knowledge base chosen in the window takes the terminal road here, as it
# does without CLIPS's library; the knowledge-base window is heard last.
export CLIPSDOCS_CLIPS_LIBRARY=libclips-not-installed.so.6
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
touch "$HOME/заметки.txt"
# The program starts in a folder of its own, which the open dialog shows
# first: not the build folder, whose hundreds of entries other tests change
# meanwhile and Orca would read through, row by row, over the bus.
mkdir "$work/start"
touch "$work/start/отчёт.txt"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "ru" "MALE1" "ru"
CONF

log=$work/orca.log
# Each step's keys are pressed once the step before has heard what it
# expects: Orca's log is read as it grows (through a terminal, which Orca
# writes to line by line, pty-log.py) until the utterance comes, with a
# deadline only a hang reaches. A step that must not hear something (never)
# first hears what tells that Orca has dealt with the keys.
HEARD_WITHIN=$HANG
mark=0
step() {
    mark=$(stat -c %s "$log")
    step_name=$1
    echo "== $1"
}
said() { /usr/bin/python3 "$here/orca-said.py" "$log" "$@"; }
# what_was_said: all that Orca said in the step so far, to explain a failure.
# Then what Orca did with each event and key of the step, in the order it
# took them (where its focus went, and whether it told of it), and the end of
# its log; the whole log is kept beside the failure's screenshot.
what_was_said() {
    echo "--- what Orca said in that step:" >&2
    said "$mark" | sed 's/^/    /' >&2
    echo "--- what Orca did in that step, in order:" >&2
    tail -c +"$((mark + 1))" "$log" |
        grep -E "Dequeued|locusOfFocus from|existing locusOfFocus|KEYBOARD_EVENT|active window|SPEECH OUTPUT" |
        cut -c1-200 | tail -n 150 | sed 's/^/    /' >&2
    echo "--- the end of Orca's log:" >&2
    tail -c +"$((mark + 1))" "$log" | tail -n 30 | cut -c1-300 | sed 's/^/    /' >&2
    cp "$log" "${ARTIFACTS:-/tmp}/failed-orca-$$.log" && echo "--- Orca's whole log: ${ARTIFACTS:-/tmp}/failed-orca-$$.log" >&2
}
# awaits WHAT TEXT LINE SAID: Orca says TEXT within HEARD_WITHIN, as a whole
# utterance when LINE is -x, else within one; SAID tells the failure what
# was expected.
awaits() {
    wanted=$2 whole=$3
    if ! eventually $HEARD_WITHIN 'said "$mark" | grep -qF $whole -- "$wanted"'; then
        echo "FAIL: $step_name: $1: expected Orca to say $4 within $HEARD_WITHIN s" >&2
        what_was_said
        fail "Orca did not say what it should"
    fi
    echo "ok: $step_name: $1"
}
hears() { awaits "$1" "$2" -x "'$2'"; }  # hears WHAT UTTERANCE
# hears_in WHAT TEXT: an utterance that holds TEXT (a terminal's is its
# lines run together).
hears_in() { awaits "$1" "$2" "" "something holding '$2'"; }
never_hears() {  # never_hears WHAT PATTERN: nothing like it said in the step
    if said "$mark" | grep -qE -- "$2"; then
        echo "FAIL: $step_name: $1: expected nothing like '$2'" >&2
        what_was_said
        fail "Orca said what it should not"
    fi
    echo "ok: $step_name: $1"
}

# into_file_menu KEY: F10, then KEY (Down or Return) into «Файл», each once
# Orca has told of the key before, as a listener goes.
into_file_menu() {
    xdotool key F10
    hears "F10 selects «Файл»" "Файл свёрнуто."
    xdotool key "$1"
    hears "$1 opens «Файл»" "Загрузить ЭС."
}
# open_list_menu: the Menu key, and the menu's window mapped: Orca says
# nothing of a menu with no item current, so the keys that go into it wait
# for the window.
ours() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }
open_list_menu() {
    local before
    before=$(ours)
    xdotool key Menu
    eventually $HANG '[ "$(ours)" -gt "$before" ]' || fail "the Menu key opened no menu"
}
# exit_program: «Выход», and the program ends with status 0.
exit_program() {
    choose_exit
    wait_exit "$PROGRAM_PID" "$HANG"
    check "the program's exit status" 0 "$EXIT_STATUS"
    PROGRAM_PID=
}

# Orca runs once no other of this user's does (it refuses to start beside
# one, and the only way past is to replace it, which this test never does):
# another test's Orca is waited for, then Orca started again.
# Test runs side by side on one machine (several build folders, several
# clones) take turns: each holds a lock on Orca's program file, shared by
# them all and leaving nothing behind, for as long as its Orca may run;
# without it they raced for the one Orca of the user, and one could lose
# every round.
exec {orca_turn}</usr/bin/orca
flock -w 300 "$orca_turn" || fail "other test runs held Orca for five minutes"
/usr/bin/python3 "$here/pty-log.py" "$log" >"$work/pty" &
recorder_pid=$!
eventually $HANG '[ -s "$work/pty" ]' || fail "no terminal for Orca's log"
for try in 1 2 3; do
    orca --debug-file "$(cat "$work/pty")" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    eventually $HANG 'said | grep -qx "Чтение с экрана включено." || ! running $orca_pid' || true
    said | grep -qx "Чтение с экрана включено." && break
    wait "$orca_pid" || true
    orca_pid=
    grep -q -- "--replace" "$work/orca.out" || { cat "$work/orca.out" >&2; fail "Orca did not start"; }
    echo "another Orca of this user runs: waiting for it to end"
    eventually 300 '! pgrep -u "$(id -u)" -x orca >/dev/null' || fail "another Orca ran for five minutes"
done
[ -n "$orca_pid" ] || fail "Orca never had the session to itself"

step "the main window"
cd "$work/start"
start_program "$program"
xdotool windowactivate --sync "$WINDOW"
hears "the window comes up" "Работа с CLIPS рамка."

step "the menu"
xdotool key F10
hears "F10 selects «Файл», which opens" "Файл свёрнуто."
step "down into «Файл»"
xdotool key Down
hears "Down opens «Файл»" "Загрузить ЭС."
never_hears "the drop-down is inside the menu bar" "Работа с CLIPS"
# A key at a time, once Orca has told what the one before did, as a listener
# goes; the same keys typed at once follow.
step "out of the drop-down"
xdotool key Escape
hears "Escape closes «Файл», which stays selected" "Файл свёрнуто."
step "out of the menu"
xdotool key Escape
hears "leaving the menu lands on the named picture" "Работа с CLIPS изображение."

# The same two Escapes typed at once, with Orca too slow to answer: stopped,
# so that the bridge's wait for it runs out (it warns of each key) and it
# hands all four key events on together, the second Escape after the first
# has closed the drop-down it was pressed in.
step "two Escapes at once while Orca is slow"
into_file_menu Down
warned() { grep -c "keyEventError" "$PROGRAM_LOG" || true; }
warned_before=$(warned)
kill -STOP "$orca_pid"
xdotool key Escape Escape
eventually $HANG '[ "$(warned)" -ge $((warned_before + 4)) ]' || {
    kill -CONT "$orca_pid"
    cat "$PROGRAM_LOG" >&2
    fail "the bridge did not give up waiting for the stopped Orca"
}
kill -CONT "$orca_pid"
hears "both reach the program: out of the menu onto the picture" "Работа с CLIPS изображение."

step "a message in flat review"
spisok=$("$print_text" Spisok | tr -d '\r')
line() { sed -n "$1p" <<<"$spisok"; }
xdotool key F10 Right Return
hears "the message comes up, its button focused" "OK нажимаемая кнопка."
xdotool key KP_Subtract
hears "flat review begins" "Войти в режим общего осмотра."
step "its first line"
xdotool key KP_Insert+KP_Home
hears "the top line alone" "$(line 1)"
step "its second line"
xdotool key KP_Prior
hears "the next line alone" "$(line 2)"
step "its last line"
xdotool key KP_Insert+KP_Prior
hears "the bottom line is the button" "OK"
xdotool key KP_Home
hears "the line above the bottom one, the button, is the last alone" "$(line 23)"
xdotool key KP_Subtract Escape
eventually $HANG '! window_named clipsdocs' || fail "the message stayed"

# A key at a time again, each once Orca has told of the one before. Typed
# at once on a busy machine, the bridge hands them on before Orca has taken
# them, the dialog is up by the time Orca gets to the last one, and Orca
# (43), handling that key with its focus still on the main window, moves its
# focus into the dialog without a word; the dialog and its name line are
# then never told of.
step "the open dialog"
into_file_menu Return
xdotool key Return
hears "the open dialog comes up in the name line" "Имя файла: текст."
# Each list named as the keyboard comes to it, and then its current row,
# its first when none was current yet: a Down from there is never a row
# skipped unheard.
step "Shift+Tab into the file list, no row current yet"
xdotool key shift+Tab
hears "the list is named" "Подробный вид дерево"
hears "and its first row, now current" "отчёт.txt."
step "the list's menu"
open_list_menu
xdotool key Down
hears "the menu opens on its first command" "Показать скрытые файлы."
step "down to the sort by size"
xdotool key Down
hears "the sort by name, checked" "Сортировать: Имя отмечено."
xdotool key Down
hears "then by size, not" "Сортировать: Размер."
step "sort by size"
xdotool key Return
hears "the new order is told" "уведомление Порядок строк изменён: Размер, по возрастанию."
step "Shift+Tab into the places, none current yet"
xdotool key shift+Tab
hears "the places are named" "Боковая панель."
hears "and the first place, now current" "Домашний каталог."
step "Tab back to the name line"
xdotool key Tab Tab
hears "through the list to the name line" "Имя файла: текст."
hears "its name, the list's current file's, selected and read whole" "отчёт.txt выделен."
step "up a level from the name line"
xdotool key alt+Up
# Tab then: Orca hears of focus changes in the order they come, so once it
# names where Tab went it has heard of any that Alt+Up made.
xdotool key Tab
hears "the focus had stayed in the name line: Tab goes on to «Открыть»" "Открыть нажимаемая кнопка."
never_hears "no list is named" "Подробный вид|Боковая панель|Папка"
xdotool key shift+Tab
hears "Shift+Tab goes back to the name line" "Имя файла: текст."
step "a folder typed in the name line"
xdotool type "~"
xdotool key Return
hears "the focus goes to the folder's list" "Подробный вид дерево"
hears "on its first row, the one file in the home folder" "заметки.txt."
step "up from the list"
xdotool key BackSpace
hears "the folder come from is current" "home."
step "back"
xdotool key alt+Left
hears "back: a row of the folder returned to" "заметки.txt."
step "back to the name line"
xdotool key Tab
hears "Tab goes on from the list to the name line" "Имя файла: текст."
step "Shift+Tab into the file list, a row current"
xdotool key shift+Tab
hears "the list is named" "Подробный вид дерево"
hears "and its current row" "заметки.txt."
step "Shift+Tab into the places, the home folder's current"
xdotool key shift+Tab
hears "the places are named" "Боковая панель."
hears "and the current place, the folder shown" "Домашний каталог."
step "Ctrl+L to the folder line"
xdotool key ctrl+l
hears "the folder line is named" "Перейти к: текст."
hears "and its path, selected, read whole" "$HOME выделен."
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "the open dialog stayed"

# The name line's completions, a key at a time, each once Orca has told of
# the one before: the popup's coming with how many names and the first, the
# name Down comes to, its closing, after which the line is Orca's focus
# again and speaks as before; Enter with the popup up takes the name and
# opens nothing.
step "a letter typed: the completions"
into_file_menu Return
xdotool key Return
hears "the open dialog comes up in the name line" "Имя файла: текст."
# In the folder the program started in, whose one file is «отчёт.txt».
xdotool type "о"
hears "the letter" "о"
hears "the popup, how many names and the first" "уведомление 1 вариант, первый: отчёт.txt."
step "down into the completions"
xdotool key Down
hears "the name come to" "уведомление отчёт.txt."
step "Esc closes the completions"
xdotool key Escape
hears "the closing" "уведомление Варианты закрыты."
step "Backspace in the name line"
xdotool key BackSpace
hears "the letter taken away" "t"
hears "and the completions come again" "уведомление 1 вариант, первый: отчёт.txt."
step "Enter with the completions up"
xdotool key Down
hears "the name come to" "уведомление отчёт.txt."
xdotool key Return
hears "the closing" "уведомление Варианты закрыты."
window_named "Открыть|Open" || fail "Enter with the completions up opened the file"
xdotool key Escape
eventually $HANG '! window_named "Открыть|Open"' || fail "the open dialog stayed"

# What the user came for, with the window still open: a knowledge base
# chosen under «Загрузить ЭС» opens in CLIPS in a terminal, which takes the
# focus from our window; Orca goes with it and reads the session: the
# question, the answers typed and CLIPS's answer.
step "a knowledge base in CLIPS, the window open"
mkdir "$work/kb"
cp "$fixtures/route.clp" "$work/kb/route.clp"
into_file_menu Return
xdotool key Return
hears "the open dialog comes up in the name line" "Имя файла: текст."
xdotool key ctrl+a
xdotool type --delay 10 "$work/kb/route.clp"
xdotool key Return
step "the terminal"
await_window terminal $HANG route.clp || fail "no terminal titled route.clp came up"
terminal_pid=$(xdotool getwindowpid "$terminal")
eventually $HANG '[ "$(xdotool getwindowfocus)" = "$terminal" ]' || fail "the terminal did not take the focus"
hears_in "the terminal is named" "route.clp"
step "the question"
xdotool type --delay 20 "(reset)"
xdotool key Return
xdotool type --delay 20 "(run)"
xdotool key Return
hears_in "the knowledge base's question is read" "Введите номер маршрута (1-9):"
step "the first answer"
xdotool type 3
xdotool key Return
hears_in "the next question is read" "Срочно? (да/нет):"
step "the second answer"
xdotool type "да"
xdotool key Return
hears_in "CLIPS's answer is read" "Маршрут 3: документы 10 и 16, срочно"
step "out of CLIPS"
xdotool type "(exit)"
xdotool key Return
eventually $HANG '! running $terminal_pid' || fail "the terminal stayed after (exit)"
terminal_pid=
exit_program

step "a console program with no terminal Orca can read"
mkdir "$work/mute"
ln -s /usr/bin/xterm "$work/mute/x-terminal-emulator"
start_program env PATH="$work/mute" "$program"
xdotool windowactivate --sync "$WINDOW"
hears "the window comes up" "Работа с CLIPS рамка."
into_file_menu Return
xdotool key Return
hears "the open dialog comes up in the name line" "Имя файла: текст."
xdotool type "$(dirname "$print_text")/recorder_console"
xdotool key Return
hears_in "the message naming the package to install is read" "apt-get install lxterminal"
echo "    Orca said: $(said "$mark" | grep -F lxterminal | head -n 1)"
xdotool key Return
eventually $HANG '! window_named recorder_console' || fail "the message stayed"
exit_program

# On a busy machine the answer that brings Qt's bridge to the reader up can
# come after the window manager has activated the window. Here it is held
# back: the program runs on a session bus of its own, where a stand-in for
# the launcher gives the real accessibility bus's address only once the
# window is active.
step "a bridge that comes up after the window was activated"
a11y_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)
a11y_address=${a11y_address//[[:space:]]/}
[ -n "$a11y_address" ] || fail "the session's launcher gave no accessibility bus"
dbus-daemon --session --nofork --print-address=1 >"$work/late-bus" 2>&1 &
late_bus_pid=$!
eventually $HANG '[ -s "$work/late-bus" ]' || fail "no session bus for the late bridge"
late_bus=$(head -n 1 "$work/late-bus")
DBUS_SESSION_BUS_ADDRESS=$late_bus /usr/bin/python3 "$here/late-a11y-address.py" "$a11y_address" "$work/released" \
    >"$work/late-launcher" 2>&1 &
late_launcher_pid=$!
eventually $HANG 'grep -qx ready "$work/late-launcher"' || { cat "$work/late-launcher" >&2; fail "the stand-in launcher did not start"; }
DBUS_SESSION_BUS_ADDRESS=$late_bus start_program "$program"
xdotool windowactivate --sync "$WINDOW"
# The program hears of its activation from the X server a moment after the
# window manager has made it; nothing outside it tells when.
sleep 1
touch "$work/released"
hears "the window is named once the bridge is up" "Работа с CLIPS рамка."
hears "and then the picture, which has the focus" "Работа с CLIPS изображение."
exit_program

step "a knowledge base in its window"
iconv -f UTF-8 -t CP1251 "$fixtures/letters.clp" >"$work/letters.clp"
map_letters "ъ"
env -u CLIPSDOCS_CLIPS_LIBRARY "$(dirname "$program")/clipsdocs-kb" "$work/letters.clp" >"$work/kb.log" 2>&1 &
kb_pid=$!
await_window KB $HANG "letters.clp — CLIPS" "$kb_pid" || fail "no knowledge-base window: $(cat "$work/kb.log")"
xdotool windowactivate --sync "$KB"
hears "the window comes up, named after the knowledge base" "letters.clp — CLIPS рамка."
step "«Сброс» and «Запуск»"
xdotool key ctrl+e ctrl+r
hears_in "the question, as it appears" "Какая буква идёт после щ: ш щ ъ ы ь э ю я?"
step "the answer typed"
xdotool type ъ
hears "the letter, as it appears" "ъ"
step "Enter"
xdotool key Return
hears_in "the answer" "Верно: после щ идёт ъ, за ней ы ь э ю я"
step "the buttons"
xdotool key shift+Tab
hears "Shift+Tab: the last button, by its name" "Загрузить заново нажимаемая кнопка."
xdotool key alt+F4
eventually $HANG '! running $kb_pid' || fail "the knowledge-base window's program did not end once closed"
wait "$kb_pid" || fail "the knowledge-base window's program ended with status $?"
kb_pid=

