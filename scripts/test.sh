#!/usr/bin/env bash
# Checks the source layout, builds the program and its tests with warnings as
# errors and runs every test; then builds them again with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer and runs every test again,
# where any report fails; then runs the fuzzers a minute each
# (scripts/fuzz.sh); then, as root, tries the README's commands on a
# fresh Debian (scripts/check-fresh-system.sh). With --quick, only the layout
# check and the first round. The last line says whether everything passed.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
. scripts/packages.sh

stage="installing the packages"
passed=()
skipped=()
joined() {  # joined WORDS...: "a, b, c"
    local IFS=,
    echo "$*" | sed 's/,/, /g'
}
summary() {
    local status=$?
    hand_back_build_folder
    if [ $status -eq 0 ]; then
        echo "== clipsdocs: all passed: $(joined "${passed[@]}")${skipped:+; skipped: $(joined "${skipped[@]}")}"
    else
        echo "== clipsdocs: FAILED: $stage${passed:+ (passed before it: $(joined "${passed[@]}"))}"
    fi
}
trap summary EXIT
done_stage() {
    passed+=("$1")
}

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $RUN_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES $TERMINAL_PACKAGES

stage="the format check"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
done_stage "format check"

run_suite() {  # BUILD_DIR CMAKE_OPTIONS...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCLIPSDOCS_WERROR=ON "$@" >/dev/null
    cmake --build "$dir"
    (cd "$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
}

stage="the tests"
# The first round is built as the package is, with Debian's hardening flags.
mapfile -t hardening < <(hardening_options)
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo "${hardening[@]}"
done_stage "tests"
[ "${1:-}" = --quick ] && exit 0

echo "== The same tests under the sanitizers"
stage="the tests under the sanitizers"
(
    export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCLIPSDOCS_SANITIZE=ON
)
done_stage "tests under the sanitizers"

echo "== The shell's checks fuzzed, a minute each"
stage="the fuzzers"
scripts/fuzz.sh 60
done_stage "fuzzers"

# A fresh system needs mounts of its own (/proc, /sys, /dev/pts); inside a
# chroot, whose root is no mount point, there are none to be had.
in_chroot() {
    ! mountpoint -q / 2>/dev/null
}
if [ "$(id -u)" -eq 0 ] && in_chroot; then
    echo "== The fresh-system check is skipped: this system is a chroot, which cannot make another"
    skipped+=("fresh-system check (inside a chroot, which cannot make another system)")
elif [ "$(id -u)" -eq 0 ]; then
    echo "== The README's commands on a fresh Debian 12"
    stage="the fresh-system check"
    scripts/check-fresh-system.sh
    done_stage "fresh-system check"
else
    echo "== The fresh-system check needs root; as root: scripts/check-fresh-system.sh"
    skipped+=("fresh-system check (needs root)")
fi
