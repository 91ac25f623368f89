#!/usr/bin/env bash
# Builds the program and starts it.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $RUN_PACKAGES
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIPSDOCS_TESTS=OFF >/dev/null
cmake --build build/release --target clipsdocs build_mime_database
# The knowledge bases' MIME type and the entry that opens them in CLIPS, as
# the package installs them, from the build folder: nothing is written into
# the home folder.
export XDG_DATA_DIRS="$PWD/build/release/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
hand_back_build_folder
exec build/release/clipsdocs
