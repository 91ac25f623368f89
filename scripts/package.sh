#!/usr/bin/env bash
# Builds the Debian package of the program into build/release, with
# Debian's hardening flags.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
. scripts/packages.sh
trap hand_back_build_folder EXIT
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $PACKAGE_PACKAGES
mapfile -t hardening < <(hardening_options)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIPSDOCS_TESTS=OFF "${hardening[@]}" >/dev/null
cmake --build build/release
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/clipsdocs_*.deb
