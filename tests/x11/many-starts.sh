#!/usr/bin/env bash
# many-starts.sh PROGRAM: starts the program STARTS times (16 unless set),
# AT_ONCE (8) at a time, as a user does who clicks again while the machine
# is busy; every start must show its window. One that does not is a fault,
# and the stacks of its threads say where it waits.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
program=$1
starts=${STARTS:-16}
at_once=${AT_ONCE:-8}
work=$(mktemp -d)
pids=()
declare -A logs=()  # each start's messages, by its PID
stop_all() {
    local pid
    stop_ours "${pids[@]}"
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# shown PID: the program started as PID shows its window, or the test fails
# with its messages and where each of its threads waits.
shown() {
    wait_until $HANG window_named "Работа с CLIPS" "$1" && return 0
    PROGRAM_LOG=${logs[$1]}
    if kill -0 "$1" 2>/dev/null; then
        echo "start $1 is still running, and waits here:" >&2
        thread_stacks "$1" >&2
        hang_context "$1" >&2
    fi
    fail "start $1 showed no window within $HANG s"
}

done_starts=0
batch_ms=()  # how long each batch took to show all its windows
while [ "$done_starts" -lt "$starts" ]; do
    began=$(date +%s%N)
    for _ in $(seq "$at_once"); do
        [ "$done_starts" -lt "$starts" ] || break
        done_starts=$((done_starts + 1))
        "$program" >"$work/$done_starts.log" 2>&1 &
        pids+=($!)
        logs[$!]=$work/$done_starts.log
    done
    for pid in "${pids[@]}"; do shown "$pid"; done
    batch_ms+=($((($(date +%s%N) - began) / 1000000)))
    stop_all
done
echo "ok: $starts starts, $at_once at a time, each showed its window"
# For the record, not a check: ms from a batch's starts to all its windows.
read -r fastest median slowest < <(printf '%s\n' "${batch_ms[@]}" | sort -n |
    awk '{v[NR] = $1} END {print v[1], v[int((NR + 1) / 2)], v[NR]}')
echo "batches of $at_once: all shown after $fastest / $median / $slowest ms (fastest / median / slowest)"
