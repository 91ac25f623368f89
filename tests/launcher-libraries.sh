#!/usr/bin/env bash
# launcher-libraries.sh BUILD FIXTURES: the knowledge-base launcher's road to
# CLIPS loads no toolkit, out of the terminal or inside it, whatever the
# dynamic loader is asked for on the way (libraries it links, those it opens
# later); only when it has a failure to show does it become the message
# box's program, which loads the toolkit for the box.
#  - A knowledge base opened through a terminal that runs its command in
#    place (no window: what runs is what counts) reaches a CLIPS stand-in,
#    which is handed the batch that loads it; no process on the way loaded Qt.
#  - With no CLIPS on PATH the launcher says so and becomes the box's program
#    (which, with no display to show the box on, ends at once, status 1); Qt
#    comes in after that exec and not before.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
build=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/loads*; do
        [ -e "$log" ] && { echo "---- $log:" >&2; grep -E 'file=|transferring control' "$log" >&2 || true; }
    done
    exit 1
}

mkdir "$work/bin" "$work/kb"
cp "$fixtures/route.clp" "$work/kb/route.clp"
# A terminal that runs what follows -e in its own process, as a terminal's
# child would; and a CLIPS that keeps the batch it is handed.
printf '#!/bin/sh\nwhile [ "$#" -gt 0 ] && [ "$1" != -e ]; do shift; done\nshift\nexec "$@"\n' \
    >"$work/bin/x-terminal-emulator"
printf '#!/bin/sh\ncat "$2" >"%s"\n' "$work/batch" >"$work/bin/clips"
chmod 755 "$work/bin/x-terminal-emulator" "$work/bin/clips"

# Out of any desktop, with no session bus, so that only the terminal above is
# chosen and nothing waits for a bus.
road() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" PATH="$1" \
        LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$2" "$build/clipsdocs-clips" "$work/kb/route.clp"
}

status=0
road "$work/bin:/usr/bin:/bin" loads >"$work/said" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the launcher ended with status $status, expected 0; it said: $(cat "$work/said")"
# The runner tells the launcher CLIPS started once it runs: the stand-in
# writes the batch a moment later, which a hang alone would outlast.
for _ in $(seq 600); do
    grep -qF '(load ' "$work/batch" 2>/dev/null && break
    sleep 0.05
done
grep -qF '(load ' "$work/batch" 2>/dev/null ||
    fail "CLIPS was not handed the batch that loads the knowledge base; it got: $(cat "$work/batch" 2>/dev/null || echo nothing)"
processes=$(ls "$work"/loads.* | wc -l)
[ "$processes" -ge 3 ] || fail "expected the loader's account of at least three processes (launcher, runner, launcher in the terminal), got $processes"
qt=$(grep -h 'file=libQt6' "$work"/loads.* | sort -u || true)
[ -z "$qt" ] || fail "the road to CLIPS loaded Qt: $qt"
echo "ok: a knowledge base reaches CLIPS through $processes processes, none of which loaded Qt"

status=0
road "$work/nowhere" failing >"$work/said" 2>&1 || status=$?
[ "$status" = 1 ] || fail "without CLIPS the launcher ended with status $status, expected 1; it said: $(cat "$work/said")"
grep -qF 'clipsdocs-clips: ' "$work/said" && grep -qF 'не найден' "$work/said" ||
    fail "without CLIPS the launcher did not say that CLIPS is not found; it said: $(cat "$work/said")"
log=$(ls "$work"/failing.*)
grep -q 'transferring control: .*/clipsdocs-message$' "$log" ||
    fail "without CLIPS the launcher did not become the message box's program"
# The box's program's own libraries are the first the loader tells after the exec.
box=$(grep -n 'needed by .*/clipsdocs-message ' "$log" | head -n 1 | cut -d: -f1)
before=$(head -n "$box" "$log" | grep 'file=libQt6' || true)
[ -z "$before" ] || fail "the launcher loaded Qt before it had a box to show: $before"
grep -q 'file=libQt6Widgets' "$log" || fail "the message box's program did not load Qt's widgets"
echo "ok: without CLIPS the launcher says so and only then becomes the box's program, which loads Qt"
