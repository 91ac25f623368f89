#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds the libFuzzer harnesses (tests/fuzz/,
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for SECONDS (900 when not given; scripts/test.sh gives 60), all at once,
# from the corpus in the tree: the ELF check, the "#!" check, the desktop-entry
# lookup, and the names under C.UTF-8, KOI8-R and ARMSCII-8. Any crash, leak,
# time-out, running out of memory or failed property fails it, and the input
# that did it is printed and kept in build/fuzz/findings/. The inputs found
# on the way are thrown away; to keep them, merge them into the corpus:
#   build/fuzz/fuzz_elf -merge=1 tests/fuzz/corpus/elf NEW_INPUTS...
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
seconds=${1:-900}
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $FUZZ_PACKAGES

cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz
work=$(mktemp -d)
pids=()
# The harnesses still running when this ends early are ours to stop, by PID.
trap 'kill "${pids[@]}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"

# run NAME HARNESS CORPUS [WRAPPER...]: one harness in the background, its
# log in $work/NAME.log.
names=()
run() {
    local name=$1 harness=$2 corpus=$3
    shift 3
    mkdir -p "$work/$name"
    "$@" "build/fuzz/$harness" -max_total_time="$seconds" -rss_limit_mb=1536 -malloc_limit_mb=1024 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name" "tests/fuzz/corpus/$corpus" \
        >"$work/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
}
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run elf fuzz_elf elf
run script fuzz_script script
run desktop fuzz_desktop desktop env XDG_DATA_DIRS="$work/none" XDG_DATA_HOME="$work/none" TMPDIR="$work"
run names-utf8 fuzz_names names env LC_ALL=C.UTF-8
run names-koi8r fuzz_names names tests/in-locale.sh ru_RU KOI8-R
run names-armscii8 fuzz_names names tests/in-locale.sh hy_AM ARMSCII-8

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        # libFuzzer's last progress line: runs, coverage (edges), features, corpus.
        done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$name.log" | tail -1 || true)
        echo "== fuzz $name: passed: ${done_line:-see its log}"
    else
        failed=1
        echo "== fuzz $name: FAILED; its log:"
        tail -60 "$work/$name.log"
        for input in "$findings/$name-"*; do
            [ -e "$input" ] || continue
            echo "-- the input, kept in $input:"
            od -A d -t x1z "$input" | head -20
        done
    fi
done
exit $failed
