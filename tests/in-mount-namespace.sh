#!/usr/bin/env bash
# in-mount-namespace.sh PROGRAM ARGS...: runs PROGRAM as root in a mount
# namespace of its own, with an empty /media of its own (a tmpfs) holding a
# folder for the user, so that it can mount volumes where a desktop mounts
# them without touching the machine's. Without root it runs PROGRAM as it
# is, and the test skips what needs this.
set -euo pipefail
if [ "$(id -u)" != 0 ] || [ "${CLIPSDOCS_OWN_MOUNTS:-}" = 1 ]; then
    if [ "${CLIPSDOCS_OWN_MOUNTS:-}" = 1 ]; then
        mount -t tmpfs media /media
        mkdir -p "/media/${USER:-root}"
    fi
    exec "$@"
fi
export CLIPSDOCS_OWN_MOUNTS=1 USER=${USER:-root}
exec unshare --mount --propagation private "$0" "$@"
