#!/usr/bin/env bash
# Runs a command with the session's bridge to screen readers up, as a
# reader running would have it: the accessibility bus started (it starts
# when first asked for) and Qt told to use it. For QtTests that check what
# readers are told; run inside tests/x11/with-x.sh, which gives the session.
set -euo pipefail
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    { echo "with-reader-bus.sh: the session has no accessibility bus" >&2; exit 1; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
exec "$@"
