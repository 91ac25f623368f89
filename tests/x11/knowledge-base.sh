#!/usr/bin/env bash
# knowledge-base.sh PROGRAM BUILD FIXTURES: the expert system's road, with
# the real program, dialog, terminal (xterm) and CLIPS.
#  - A knowledge base chosen under "Загрузить ЭС", in UTF-8 and in
#    Windows-1251, opens in CLIPS in a terminal, in the file's folder with the
#    rules loaded (the Windows-1251 one converted, from memory, the file left
#    as it was); (reset), (run) and the answers, a Russian one among them,
#    give the Russian answer.
#  - A Windows-1251 knowledge base with CR LF line ends and words with each of
#    «ш щ ъ ы ь э ю я» (bytes CLIPS itself refuses): the terminal's screen,
#    as xterm prints it, says what was loaded and that CLIPS took it, before
#    the first prompt, warns of the Windows-1251 file it loads in turn, and
#    shows the answer to a Russian word typed in.
#  - /usr/bin/clips chosen itself starts in the home folder, where the help's
#    (load doc.CLP) loads the doc.CLP kept there; before its banner the
#    terminal says how a Windows-1251 knowledge base loads right, naming the
#    one in that folder.
#  - A knowledge base of 64 GiB is told too large at once, as the
#    knowledge-base window tells it, and not handed to CLIPS.
#  - What keeps CLIPS from starting (CLIPS missing from PATH, a terminal
#    that refuses, one that cannot be run) shows in the launcher's own message box, captioned with
#    the knowledge base's name.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
# Should it fail: the screen and what the program and its children said.
fail() {
    echo "FAIL: $*" >&2
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-fail.png" 2>/dev/null || true
    tail -n 20 "$XDG_RUNTIME_DIR"/program-*.log >&2 2>/dev/null || true
    exit 1
}
program=$1
build=$2
fixtures=$3
work=$(mktemp -d)
chmod 755 "$work"
started=()  # the terminals and interpreters, by PID
trap 'stop_ours "${started[@]}"; rm -rf "$work"' EXIT
mkdir "$work/home"
own_terminal "$work/bin" /usr/bin/xterm
# The MIME type and the entry from the build folder, as scripts/run.sh has them.
export HOME="$work/home" XDG_DATA_DIRS="$build/share:/usr/share"
# The terminal road, as without CLIPS's library: the knowledge-base window's
# program finds none and hands the file over to the terminal launcher.
export CLIPSDOCS_CLIPS_LIBRARY=libclips-not-installed.so.6
unset XDG_CONFIG_HOME XDG_DATA_HOME

# The Russian answers typed below have keys of their own from the start.
map_letters "да нет бухгалтерия"
# xterm prints its screen and scroll-back, as text, to screen.txt on
# Ctrl+Shift+F12.
xrdb -merge <<EOF
XTerm*printerCommand: cat >$work/screen.part && mv $work/screen.part $work/screen.txt
XTerm*printAttributes: 0
XTerm*printerAutoClose: true
XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-everything()
EOF
start_program "$program"

# clips_in FOLDER: the pid of the clips working in FOLDER, of this X session
# (our display in its environment): another session's, a test's run beside
# this one, may have the same command line.
clips_in() {
    local pid
    for pid in $(ps -eo pid=,comm= | awk '$2 == "clips" {print $1}'); do
        if [ "$(readlink "/proc/$pid/cwd")" = "$1" ] && of_our_display "$pid"; then echo "$pid"; fi
    done
    return 0
}
# reads CLIPS FILE: whether CLIPS holds a descriptor that leads to FILE
# ("/memfd:NAME" for a text in memory).
reads() { ls -l "/proc/$1/fd/" 2>/dev/null | grep -qF -- "-> $2"; }
# terminal_of PID: the xterm above PID.
terminal_of() {
    local pid=$1
    while [ "$pid" -gt 1 ] && [ "$(ps -o comm= -p "$pid")" != xterm ]; do pid=$(ps -o ppid= -p "$pid" | tr -d ' '); done
    echo "$pid"
}

# type_into CLIPS LINE...: types the lines into the terminal of the
# interpreter CLIPS (TERMINAL_PID, its window TERMINAL_WINDOW).
type_into() {
    local xterm window
    xterm=$(terminal_of "$1")
    started+=("$xterm")
    wait_until $HANG sh -c "xdotool search --onlyvisible --pid $xterm | grep -q ." || fail "no terminal window"
    window=$(xdotool search --onlyvisible --pid "$xterm" | head -n1)
    shift
    TERMINAL_PID=$xterm TERMINAL_WINDOW=$window
    for line in "$@"; do
        focus_terminal
        xdotool type --delay 20 "$line"
        xdotool key Return
        sleep 0.2
    done
}
# Each key pressed once the terminal has the focus, which a window coming up
# elsewhere may take for a moment.
focus_terminal() {
    if [ "$(xdotool getwindowfocus)" != "$TERMINAL_WINDOW" ]; then
        xdotool windowactivate --sync "$TERMINAL_WINDOW" 2>/dev/null || true
        eventually $HANG '[ "$(xdotool getwindowfocus)" = "$TERMINAL_WINDOW" ]' || fail "the terminal did not take the focus"
    fi
}
# ask CLIPS LINE...: the session typed in, CLIPS's output recorded in
# out.txt in its folder.
ask() { type_into "$1" '(dribble-on "out.txt")' "${@:2}" '(dribble-off)'; }

# printed_in_order: whether the terminal's printed screen (screen.txt) holds
# each line of wanted.txt, whole (but for blanks at its end), in that order.
printed_in_order() {
    awk 'BEGIN {i = n = 0} {sub(/[ \t\r]+$/, "")} NR == FNR {w[n++] = $0; next} i < n && $0 == w[i] {i++} END {exit i < n}' \
        "$work/wanted.txt" "$work/screen.txt"
}
# print_screen: the terminal's screen into screen.txt.
print_screen() {
    rm -f "$work/screen.txt"
    focus_terminal
    xdotool key ctrl+shift+F12
    wait_until 10 test -s "$work/screen.txt"
}
# screen_until WHAT LINE...: the terminal's screen (in SCREEN) once it holds
# each LINE, whole, in that order.
screen_until() {
    local what=$1
    shift
    printf '%s\n' "$@" >"$work/wanted.txt"
    eventually $HANG 'print_screen && printed_in_order' ||
        fail "$what: the terminal's screen lacks, in this order:$(printf '\n  %s' "$@")
it shows (kept as ${ARTIFACTS:-/tmp}/clipsdocs-clips-screen.txt):
$(cp "$work/screen.txt" "${ARTIFACTS:-/tmp}/clipsdocs-clips-screen.txt" && cat -A "$work/screen.txt" || echo '(xterm printed nothing)')"
    SCREEN=$(cat "$work/screen.txt")
    echo "ok: $what: the terminal shows, in order:$(printf '\n  %s' "$@")"
}

# session NAME FOLDER EXPECTED ENCODING: waits for out.txt in FOLDER to hold
# EXPECTED (written in ENCODING), then takes a screenshot.
session() {
    eventually $HANG "iconv -f $4 -t UTF-8 '$2/out.txt' 2>/dev/null | grep -qF '$3'" ||
        fail "$1: CLIPS did not answer '$3'; it wrote: $(iconv -f "$4" -t UTF-8 "$2/out.txt" 2>&1 || true)"
    echo "ok: $1: CLIPS answers '$3'"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-$1.png" 2>/dev/null || true
    kill "$TERMINAL_PID"  # one terminal at a time
}

for encoding in UTF-8 CP1251; do
    folder=$work/$encoding
    mkdir "$folder"
    iconv -f UTF-8 -t "$encoding" "$fixtures/route.clp" >"$folder/route.clp"
    open_file_dialog 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$folder/route.clp"
    xdotool key Return
    eventually $HANG '[ -n "$(clips_in "$folder")" ]' || fail "$encoding: CLIPS did not start in the file's folder"
    clips=$(clips_in "$folder")
    started+=("$clips")
    # Windows-1251 from memory, UTF-8 from the file itself.
    source=$([ $encoding = CP1251 ] && echo /memfd:route.clp || echo "$folder/route.clp")
    eventually $HANG 'reads "$clips" "$source"' ||
        fail "$encoding: CLIPS reads no $source; its descriptors: $(ls -l "/proc/$clips/fd/" 2>&1)"
    echo "ok: $encoding: CLIPS reads the knowledge base from $source"
    ask "$clips" '(reset)' '(run)' 3 'да'
    session "$encoding" "$folder" "Маршрут 3: документы 10 и 16, срочно" UTF-8
    iconv -f UTF-8 -t "$encoding" "$fixtures/route.clp" | cmp -s - "$folder/route.clp" || fail "$encoding: route.clp was changed"
done

# A Windows-1251 knowledge base from Windows, CR LF and all, whose words hold
# each of the letters CLIPS refuses in Windows-1251, and a Russian answer
# with one of them.
folder=$work/letters
mkdir "$folder"
sed 's/$/\r/' <<'EOF' | iconv -f UTF-8 -t CP1251 >"$folder/words.clp"
; Слова с буквами ш щ ъ ы ь э ю я.
(deffacts words (words шкаф щит объявление отделы спросить этаж юрист заявление))
(defrule ask
   =>
   (printout t "Какой отдел? ")
   (assert (dept (read))))
(defrule found
   (dept бухгалтерия)
   (words $?w)
   =>
   (printout t "Отдел бухгалтерия: " (implode$ $?w) crlf))
(defrule more
   (dept справка)
   =>
   (load "more.clp"))
EOF
echo '(deffacts more (dept справка))' | iconv -f UTF-8 -t CP1251 >"$folder/more.clp"
cp "$folder/words.clp" "$work/words.clp"
choose_file 1 "$folder/words.clp"
eventually $HANG '[ -n "$(clips_in "$folder")" ]' || fail "letters: CLIPS did not start in the file's folder"
clips=$(clips_in "$folder")
started+=("$clips")
type_into "$clips"
screen_until "letters: before the first prompt" "Загружается база знаний «words.clp»." \
    "Она записана в Windows-1251: CLIPS получает её в UTF-8, файл остаётся как был." \
    "Defining deffacts: words" "CLIPS принял базу знаний «words.clp» (TRUE)." \
    "Внимание: база знаний загружает и «more.clp», записанный в Windows-1251:" \
    "его русские буквы CLIPS прочтёт неверно." \
    "Сохраните его в UTF-8 или загрузите сам через «Файл → Загрузить ЭС»." \
    "Дальше введите (reset), затем (run)." "         CLIPS (6.30 3/17/15)"
type_into "$clips" '(reset)' '(run)' 'бухгалтерия'
screen_until "letters: the session" "CLIPS> (run)" "Какой отдел? бухгалтерия" \
    "Отдел бухгалтерия: шкаф щит объявление отделы спросить этаж юрист заявление" "CLIPS> "
echo "---- the CLIPS session, read back from the terminal:"
printf '%s\n' "$SCREEN" | sed '/^$/d'
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-letters.png" 2>/dev/null || true
cmp -s "$work/words.clp" "$folder/words.clp" || fail "letters: words.clp was changed"
kill "$TERMINAL_PID"

# A huge knowledge base (64 GiB, sparse: its text, then nothing but a hole)
# is no knowledge base: it is told, at once, as the knowledge-base window
# tells it, and CLIPS is not handed it.
folder=$work/huge
mkdir "$folder"
{ cat "$fixtures/route.clp"; head -c 2000000 /dev/zero | tr '\0' ' '; } >"$folder/route.clp"
truncate -s 64G "$folder/route.clp"
choose_file 1 "$folder/route.clp"
eventually $HANG '[ -n "$(clips_in "$folder")" ]' || fail "huge: CLIPS did not start in the file's folder"
clips=$(clips_in "$folder")
started+=("$clips" "$(terminal_of "$clips")")
type_into "$clips"
screen_until "huge: told, not loaded" "База знаний «route.clp» не загружена: файл занимает 64.0 ГБ," \
    "а база знаний читается, только если она не больше 16.0 МБ." "         CLIPS (6.30 3/17/15)"
! reads "$clips" "$folder/route.clp" ||
    fail "huge: CLIPS was handed the file; its descriptors: $(ls -l "/proc/$clips/fd/" 2>&1)"
echo "ok: huge: told, and not handed to CLIPS"
kill "$clips"
rm "$folder/route.clp"

# The interpreter chosen itself, and the help's (load doc.CLP): it loads the
# doc.CLP in UTF-8 kept in the home folder; before the banner the terminal
# says how the Windows-1251 office.CLP there loads right.
cp "$fixtures/route.clp" "$HOME/doc.CLP"
iconv -f UTF-8 -t CP1251 "$fixtures/route.clp" >"$HOME/office.CLP"
open_file_dialog 1
xdotool key ctrl+a
xdotool type --delay 10 /usr/bin/clips
xdotool key Return
eventually $HANG '[ -n "$(clips_in "$HOME")" ]' || fail "/usr/bin/clips did not start in the home folder"
clips=$(clips_in "$HOME" | head -n1)
started+=("$clips")
type_into "$clips"
screen_until "/usr/bin/clips: before the banner" "Это интерпретатор CLIPS." \
    "Базу знаний в Windows-1251 команда (load …) прочтёт неверно." \
    "Чтобы загрузить такую базу верно, выберите её файл (*.clp)" "в «Файл → Загрузить ЭС» вместо этой программы." \
    "В этой папке в Windows-1251 записаны: «office.CLP»." "         CLIPS (6.30 3/17/15)"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-interpreter.png" 2>/dev/null || true
ask "$clips" '(load doc.CLP)' '(reset)' '(run)' 5 'нет'
session home "$HOME" "Маршрут 5: документы 2 и 11" UTF-8
choose_exit

# Each case: what breaks, the program's PATH that breaks it, and what the
# message box says.
mkdir "$work/no-clips" "$work/refusing" "$work/unrunnable"
ln -s /usr/bin/xterm "$work/no-clips/x-terminal-emulator"
printf '#!/bin/sh\necho "x-terminal-emulator: unknown option -e" >&2\nexit 1\n' >"$work/refusing/x-terminal-emulator"
chmod 755 "$work/refusing/x-terminal-emulator"
# Executable but no program: execve fails with ENOEXEC, which is what is told.
printf 'not a program\n' >"$work/unrunnable/x-terminal-emulator"
chmod 755 "$work/unrunnable/x-terminal-emulator"
cases=(
    "CLIPS missing from PATH|$work/no-clips|интерпретатор CLIPS (программа clips) не найден"
    "a terminal that refuses|$work/refusing:/usr/bin:/bin|x-terminal-emulator: unknown option -e"
    "a terminal that cannot be run|$work/unrunnable:/usr/bin:/bin|это не программа для этого компьютера"
)
mkdir "$work/failing"
cp "$fixtures/route.clp" "$work/failing/route.clp"
caption=$'\u2068route.clp\u2069'  # as our message box shows a name: isolated
# The launcher, or the box's program it becomes (the same process) to show
# the box, captioned with the file's name.
launcher() {
    ps -eo pid=,args= | awk -v f="$work/failing/route.clp" -v c="$caption" \
        '$2 ~ /clipsdocs-clips$/ && index($0, f) || $2 ~ /clipsdocs-message$/ && $3 == c {print $1}'
}
for case in "${cases[@]}"; do
    IFS='|' read -r what path said <<<"$case"
    start_program env PATH="$path" "$program"
    choose_file 1 "$work/failing/route.clp"
    eventually $HANG '[ -n "$(launcher)" ] && box=$(window_named "$caption" "$(launcher)")' ||
        fail "$what: the launcher showed no message box; it is $(launcher || true), the windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    pid=$(launcher)
    started+=("$pid")
    grep -qF "clipsdocs-clips: " "$PROGRAM_LOG" && grep -F "clipsdocs-clips: " "$PROGRAM_LOG" | grep -qF "$said" ||
        fail "$what: the launcher did not say '$said'; it said: $(grep -F clipsdocs-clips "$PROGRAM_LOG" || true)"
    # The program's own box, in its classic face (as a desktop in high
    # contrast would have it, in that scheme's).
    read -r bx by _ _ < <(client_geometry "$box")
    eventually $HANG '[ "$(pixel $((bx + 3)) $((by + 3)))" = 212,208,200 ]' ||
        fail "$what: the launcher's box is not in the program's classic face 212,208,200: $(pixel $((bx + 3)) $((by + 3)))"
    import -window root "${ARTIFACTS:-/tmp}/clipsdocs-clips-box-${what// /-}.png" 2>/dev/null || true
    echo "ok: $what: the launcher's message box is up, in the program's look, and says '$said'"
    close_dialog "$box" Return
    eventually $HANG '! kill -0 "$pid" 2>/dev/null' || fail "$what: the launcher did not end once its box was closed"
    choose_exit
done
