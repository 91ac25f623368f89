#!/usr/bin/env bash
# with-x.sh SCRIPT ARGS...: runs SCRIPT inside a private X server (Xvfb) with
# a window manager (openbox, or the one WINDOW_MANAGER names: xfwm4, metacity,
# fluxbox, icewm) and a session bus of its own, then takes all of them down
# again. The screen is 1024 x 768 unless XVFB_SCREEN says otherwise;
# NO_SESSION_BUS=1 leaves the bus out. SCRIPT finds the server's pid in
# XVFB_PID, the window manager's in WM_PID, and the server's and the window
# manager's logs in XVFB_LOG and WM_LOG; when SCRIPT fails, both are printed
# after it.
set -eEuo pipefail
trap 'echo "with-x.sh:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR

work=$(mktemp -d)
# Takes down what was started here, by PID; one that has not ended ten
# seconds after it was asked to (a window manager stuck in a grab) is killed.
cleanup() {
    local pids pid _
    stop_session_bus
    pids=$(jobs -p)
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    for _ in $(seq 200); do
        for pid in $pids; do kill -0 "$pid" 2>/dev/null && break; pid=; done
        [ -n "${pid:-}" ] || break
        sleep 0.05
    done
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# stop_session_bus: ends the session bus started here and the accessibility
# bus launcher it started on request (which would outlive it), by PID.
stop_session_bus() {
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] || return 0
    local launcher
    launcher=$(dbus-send --session --print-reply=literal --reply-timeout=2000 --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null |
        awk '{print $NF}') || true
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    [ -z "$launcher" ] || kill "$launcher" 2>/dev/null || true
    DBUS_SESSION_BUS_PID=
}

# show_logs: what the X server and the window manager said, to explain a
# failure; of openbox's account, which windows it took on and let go of,
# all along.
show_logs() {
    local log
    if grep -q 'Unmanag' "$WM_LOG" 2>/dev/null; then
        echo "---- the windows the window manager took on and let go of:" >&2
        grep -E 'Managing window|Unmanaging window|not managing|destroyed' "$WM_LOG" >&2
    fi
    for log in "$XVFB_LOG" "$WM_LOG"; do
        [ -s "$log" ] || continue
        echo "---- $(basename "$log" .log) said (last 40 lines):" >&2
        tail -n 40 "$log" >&2
    done
}

# wait_for SECONDS PID DESCRIPTION COMMAND...: retries COMMAND until it
# succeeds, while the process PID that should make it true runs; the
# deadline is one only a hang reaches.
wait_for() {
    local seconds=$1 pid=$2 what=$3 deadline=$((SECONDS + $1))
    shift 3
    until "$@" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "with-x.sh: ended before $what" >&2; return 1; }
        [ $SECONDS -lt $deadline ] || { echo "with-x.sh: not within $seconds s: $what" >&2; return 1; }
        sleep 0.05
    done
}

# What this script starts is run through ends_with_us, so that it is sent
# SIGTERM should this script end without taking it down (CTest, at a test's
# timeout, kills it with SIGKILL, and no trap runs). What the X server's end
# does not end goes with the session bus, which dbus-launch ends when the X
# server goes (--exit-with-x11), and the accessibility bus with it.
ends_with_us=(setpriv --pdeathsig TERM --)

export XVFB_LOG=$work/xvfb.log WM_LOG=$work/wm.log
# Keys do not repeat (-r): a key the tests tap is pressed and let go in two
# requests, and a loaded machine may hold the second back past the repeat
# delay (660 ms); the server would then press the key again, and Down Down
# in a drop-down would reach the item below the one meant.
"${ends_with_us[@]}" Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset -r 3>"$work/display" >"$XVFB_LOG" 2>&1 &
export XVFB_PID=$!
wait_for 60 "$XVFB_PID" "the X server named its display" test -s "$work/display" || { show_logs; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

if [ "${NO_SESSION_BUS:-}" = 1 ]; then
    # A bare X session: no address, and no bus in the runtime folder below.
    unset DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_PID=
else
    bus=$(dbus-launch --sh-syntax --exit-with-x11) || { echo "with-x.sh: dbus-launch failed" >&2; exit 1; }
    eval "$bus"
    export DBUS_SESSION_BUS_PID
fi
case ${WINDOW_MANAGER:-openbox} in
# openbox tells in its log which windows it manages, to explain a failure.
openbox) "${ends_with_us[@]}" openbox --sm-disable --debug >"$WM_LOG" 2>&1 & ;;
xfwm4) "${ends_with_us[@]}" xfwm4 --compositor=off --sm-client-disable >"$WM_LOG" 2>&1 & ;;
metacity) "${ends_with_us[@]}" metacity --sm-disable >"$WM_LOG" 2>&1 & ;;
fluxbox) HOME=$work "${ends_with_us[@]}" fluxbox >"$WM_LOG" 2>&1 & ;;
icewm) HOME=$work "${ends_with_us[@]}" icewm >"$WM_LOG" 2>&1 & ;;
*) echo "with-x.sh: no such window manager: $WINDOW_MANAGER" >&2; exit 1 ;;
esac
export WM_PID=$!
# The window manager is ready once it has named itself on the root window.
# Under a full parallel test run that can take a while.
wm_named() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
wait_for 60 "$WM_PID" "${WINDOW_MANAGER:-openbox} named itself on the root window" wm_named || { show_logs; exit 1; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Whatever the test starts keeps its temporary files here, so they go with
# the rest (terminology's icon-cache daemon logs into the temporary folder).
export TMPDIR="$work/tmp"
mkdir -m 700 "$TMPDIR"
status=0
"${ends_with_us[@]}" "$@" || status=$?
if [ $status -ne 0 ]; then
    echo "with-x.sh: $(basename "$1") ended with status $status" >&2
    show_logs
fi
exit $status
