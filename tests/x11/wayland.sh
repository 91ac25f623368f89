#!/usr/bin/env bash
# The program in a Wayland session: a nested mutter (GNOME's compositor) in
# the X server with-x.sh started, with its XWayland.
#  - As GNOME starts programs (XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=
#    GNOME, WAYLAND_DISPLAY and DISPLAY set): it comes up through XWayland,
#    at its designed place and size.
#  - With only WAYLAND_DISPLAY: it comes up at all, as a Wayland window (the
#    compositor places it), and says nothing on the way.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
session=$(mktemp -d)
chmod 700 "$session"
mutter_pid=
trap '[ -z "$mutter_pid" ] || { kill "$mutter_pid"; wait "$mutter_pid"; } 2>/dev/null; rm -rf "$session"' EXIT

outer=$DISPLAY
XDG_RUNTIME_DIR=$session mutter --nested --wayland --wayland-display=wayland-clipsdocs >"$session/mutter.log" 2>&1 &
mutter_pid=$!
eventually $HANG 'grep -q "Using public X11 display" "$session/mutter.log" && [ -S "$session/wayland-clipsdocs" ]' ||
    fail "mutter did not start: $(tail -n 5 "$session/mutter.log")"
xwayland=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$session/mutter.log")
# XWayland starts when a client first connects, with this authority.
export XAUTHORITY
eventually $HANG 'XAUTHORITY=$(ls "$session"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1); [ -n "$XAUTHORITY" ]' ||
    fail "mutter made no XWayland authority"
gnome=(env XDG_RUNTIME_DIR="$session" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=wayland-clipsdocs)

# 1. As in a GNOME session: through XWayland.
export DISPLAY=$xwayland
# XWayland has no root window to photograph, which start_program needs.
"${gnome[@]}" DISPLAY="$xwayland" "$program" >"$session/xwayland.log" 2>&1 &
PROGRAM_PID=$!
await_window WINDOW $HANG "Работа с CLIPS" "$PROGRAM_PID" || fail "no window through XWayland: $(tail -n 5 "$session/xwayland.log")"
eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || true
check "through XWayland: outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
check "through XWayland: no Wayland client library loaded" 0 "$(grep -c libQt6WaylandClient "/proc/$PROGRAM_PID/maps" || true)"
DISPLAY=$outer import -window root "${ARTIFACTS:-/tmp}/clipsdocs-wayland-xwayland.png" 2>/dev/null || true
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID" $HANG

# 2. Only Wayland: the window comes up there, titled, and nothing is said.
export DISPLAY=$outer
"${gnome[@]}" WAYLAND_DEBUG=1 env -u DISPLAY "$program" >"$session/wayland.log" 2>&1 &
PROGRAM_PID=$!
eventually $HANG 'grep -q "set_title(\"Работа с CLIPS\")" "$session/wayland.log"' ||
    fail "no Wayland window titled «Работа с CLIPS»: $(grep -v '^\[' "$session/wayland.log" | tail -n 5)"
eventually $HANG 'grep -q "xdg_toplevel@[0-9]*\.configure" "$session/wayland.log"' || fail "the compositor did not take the window"
kill -0 "$PROGRAM_PID" || fail "the program ended"
import -window root "${ARTIFACTS:-/tmp}/clipsdocs-wayland.png" 2>/dev/null || true
said=$(grep -v '^\[' "$session/wayland.log" || true)
[ -z "$said" ] || fail "the program said on Wayland: $said"
echo "ok: only Wayland: the window comes up, and nothing is said"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID" $HANG
