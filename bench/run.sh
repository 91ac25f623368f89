#!/usr/bin/env bash
# Builds the program and the benchmark's programs optimised, then measures
# them side by side in an X server of their own (Xvfb, openbox and a private
# session bus). Options go to the driver: --runs N (15), --cycles N (1000),
# --huge N (1000000), --huge-runs N (3), --roads-runs N (as --runs: rounds of
# the roads a file chosen in our dialog opens), --start-up-only (no file
# dialogs, no long run of dialogs), --roads-only (the roads alone),
# --first-rows-only (the first rows in folders of many names alone) and
# --pictures DIR (the windows learnt, and those never seen again, saved there).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $RUN_PACKAGES $BENCH_PACKAGES
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIPSDOCS_TESTS=OFF -DCLIPSDOCS_BENCH=ON >/dev/null
cmake --build build/bench --target bench >build/bench/build.log || { cat build/bench/build.log; exit 1; }

# The same empty settings for every candidate, and none of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
trap 'exit 143' TERM INT HUP
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_FONT_DPI
b=build/bench
# Not exec'd: this shell stays to remove the home folder when the run ends.
tests/x11/with-x.sh $b/bench/bench_driver resources/MEETING.bmp $b/clipsdocs $b/bench/bench_reference $b/bench/bench_fltk $b/bench/bench_bare "$@"
