#!/usr/bin/env bash
# in-mount-namespace.sh PROGRAM ARGS...: runs PROGRAM as root in a mount
# namespace of its own, with an empty /media of its own (a tmpfs) holding a
# folder for the user, so that it can mount volumes where a desktop mounts
# them without touching the machine's. Without root, or where no mount of the
# namespace can be kept from the machine's (in a chroot whose root is no
# mount point), it runs PROGRAM as it is, and the test skips what needs this.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
if [ "${CLIPSDOCS_OWN_MOUNTS:-}" = 1 ]; then
    mount -t tmpfs media /media
    mkdir -p "/media/${USER:-root}"
    exec "$@"
fi
if [ "$(id -u)" != 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    exec "$@"
fi
export CLIPSDOCS_OWN_MOUNTS=1 USER=${USER:-root}
exec unshare --mount --propagation private "$0" "$@"
