#!/usr/bin/env bash
# in-locale.sh LOCALE CHARSET COMMAND...: runs COMMAND in LOCALE.CHARSET,
# compiled for the run into a folder of its own (nothing is installed), and
# removes that folder afterwards.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
locale=$1 charset=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# localedef's exit status 1 means warnings only; the locale is still made.
localedef -i "$locale" -f "$charset" "$dir/$locale.$charset" >/dev/null 2>&1 || [ $? -eq 1 ]
[ -d "$dir/$locale.$charset" ] || { echo "could not compile the locale $locale.$charset" >&2; exit 1; }
taken=$(env LOCPATH="$dir" LC_ALL="$locale.$charset" locale charmap)
[ "$taken" = "$charset" ] || { echo "the locale did not take: $taken" >&2; exit 1; }
env LOCPATH="$dir" LC_ALL="$locale.$charset" "$@"
