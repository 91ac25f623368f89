#!/usr/bin/env bash
# with-x.sh SCRIPT ARGS...: runs SCRIPT inside a private X server (Xvfb) with
# a window manager (openbox, or the one WINDOW_MANAGER names: xfwm4, metacity,
# fluxbox, icewm) and a session bus of its own, then takes all of them down
# again. The screen is 1024 x 768 unless XVFB_SCREEN says otherwise;
# NO_SESSION_BUS=1 leaves the bus out. SCRIPT finds the server's pid in
# XVFB_PID.
set -euo pipefail

work=$(mktemp -d)
cleanup() {
    local pids
    pids=$(jobs -p)
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
export XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

if [ "${NO_SESSION_BUS:-}" = 1 ]; then
    # A bare X session: no address, and no bus in the runtime folder below.
    unset DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_PID=
else
    eval "$(dbus-launch --sh-syntax)"
    export DBUS_SESSION_BUS_PID
fi
case ${WINDOW_MANAGER:-openbox} in
openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
xfwm4) xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
metacity) metacity --sm-disable >"$work/wm.log" 2>&1 & ;;
fluxbox) HOME=$work fluxbox >"$work/wm.log" 2>&1 & ;;
icewm) HOME=$work icewm >"$work/wm.log" 2>&1 & ;;
*) echo "with-x.sh: no such window manager: $WINDOW_MANAGER" >&2; exit 1 ;;
esac
# The window manager is ready once it has named itself on the root window.
# Under a full parallel test run that can take a while.
for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
"$@" || status=$?
[ -z "$DBUS_SESSION_BUS_PID" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
exit $status
