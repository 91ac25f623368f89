#!/usr/bin/env bash
# Installs the built package into a fresh, minimal Debian 12 (debootstrap)
# and starts the installed program there in a private X server, to see that
# the package pulls in everything it needs. Takes a few minutes and fetches
# the base system from Debian's archive. As root; not part of the test suite.
#   scripts/check-fresh-install.sh build/release/clipsdocs_1.0.0_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages debootstrap xvfb openbox xdotool x11-utils imagemagick

root=$(mktemp -d)
cleanup() {
    local p
    for p in /proc/[0-9]*; do  # whatever still runs inside the new system
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    pkill -f "Xvfb :$display" 2>/dev/null || true
    sleep 0.5
    umount "$root/proc" 2>/dev/null || true
    # Never remove a tree that still has something mounted inside it.
    grep -q " $root/" /proc/mounts || rm -rf "$root"
}
display=$((100 + RANDOM % 100))
trap cleanup EXIT

debootstrap --variant=minbase bookworm "$root" >/dev/null
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
chroot "$root" /bin/sh -c "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
    apt-get install -y -qq /tmp/$(basename "$deb")" >"$root.install.log" 2>&1 ||
    { cat "$root.install.log"; exit 1; }
echo "installed, with: $(grep -c '^Setting up' "$root.install.log") packages"
rm -f "$root.install.log"

# The X server's abstract socket reaches into the new system without any
# mount: it lives in the network namespace, which the chroot shares.
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
DISPLAY=:$display openbox >/dev/null 2>&1 &
sleep 1
chroot "$root" env -i DISPLAY=":$display" HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 /usr/bin/clipsdocs >/dev/null 2>&1 &
disown
for _ in $(seq 100); do
    DISPLAY=:$display xdotool search --onlyvisible --name 'Работа с CLIPS' >/dev/null 2>&1 && break
    sleep 0.1
done
window=$(DISPLAY=:$display xdotool search --onlyvisible --name 'Работа с CLIPS' | head -n1)
shot=${TMPDIR:-/tmp}/clipsdocs-fresh-install.png
DISPLAY=:$display import -window root "$shot"
[ -n "$window" ] || { echo "the installed program showed no window"; exit 1; }
echo "the installed program shows its window; screenshot: $shot"
