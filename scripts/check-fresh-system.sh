#!/usr/bin/env bash
# Tries the README's commands as a newcomer would, on fresh, minimal Debian 12
# systems (debootstrap --variant=minbase) made for the purpose, with the X
# server of a private session (Xvfb and openbox) reaching into them:
#  1. In the first, as a user who is not root: scripts/run.sh names the
#     packages it lacks; once root has run the line it printed, it builds the
#     program and shows its window at its place and size, and "Выход" ends it
#     with status 0. The same for scripts/package.sh, which must then build
#     the Debian package. Then, as root, scripts/test.sh --quick installs what
#     the tests need itself and passes.
#  2. In a second one, that package installs with "apt-get install ./…deb",
#     bringing everything it needs, and the installed program shows its
#     window.
# What is tried is this tree as git sees it: tracked files and untracked ones
# that are not ignored (without git, all but build/ and .git/). As root; takes some minutes. The base system is kept
# in /var/cache/clipsdocs between runs (remove it to fetch a new one from
# Debian's archive); the screenshots are kept in build/fresh-system/; nothing
# else is left behind.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."

if [ -z "${FRESH_SYSTEM_X:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "check-fresh-system.sh: must run as root, to make and enter new systems" >&2; exit 1; }
    . scripts/packages.sh
    # shellcheck disable=SC2086
    ensure_packages $FRESH_PACKAGES xvfb openbox xdotool x11-utils imagemagick dbus-x11 procps
    FRESH_SYSTEM_X=1 exec tests/x11/with-x.sh "$0" "$@"
fi
. tests/x11/lib.sh
# For the tools that read the windows' names here; what runs inside the new
# systems gets an environment of its own.
export LC_ALL=C.UTF-8

src=$PWD
shots=$src/build/fresh-system
mkdir -p "$shots"
work=$(mktemp -d /var/tmp/clipsdocs-fresh.XXXXXX)
cache=/var/cache/clipsdocs
base=$cache/debian-12-minbase.tar
user=newcomer

# Whatever still runs inside one of our systems was started by this script.
stop_processes_inside() {
    local signal=$1 p r found=1
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        case $r in "$work"/*) kill "-$signal" "${p#/proc/}" 2>/dev/null && found=0 ;; esac
    done
    return $found
}
unmount_all() {
    local m
    for m in $(awk -v w="$work/" 'index($2, w) == 1 {print $2}' /proc/mounts | sort -r); do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
}
cleanup() {
    stop_processes_inside TERM && sleep 1 && stop_processes_inside KILL && sleep 0.5
    unmount_all
    # Never remove a tree that still has something mounted inside it: a bound
    # folder would be emptied on the host.
    if grep -q " $work/" /proc/mounts; then
        echo "left $work: something is still mounted inside it" >&2
    else
        rm -rf "$work"
    fi
    (. scripts/packages.sh && hand_back_build_folder)
}
trap cleanup EXIT

phase_start=$SECONDS
phase() {
    echo "== $* (after $((SECONDS - phase_start)) s)"
}

# The minimal base system, from the same archive this machine's apt uses.
base_system() {
    if [ -s "$base" ] && tar -tf "$base" >/dev/null 2>&1; then
        return
    fi
    mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || base=$work/base.tar
    local mirror
    mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 2>/dev/null |
        awk '$2 == "bookworm" && $3 == "main" {print $1; exit}')
    phase "making a minimal Debian 12 with debootstrap"
    # shellcheck disable=SC2086
    debootstrap --variant=minbase bookworm "$work/base" $mirror >"$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed"; }
    tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf "$work/base"
}

# new_system NAME: a fresh copy of the base system, with a user who is not
# root; prints its folder.
new_system() {
    local root=$work/$1
    mkdir "$root"
    tar -C "$root" -xf "$base"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    # What a running Debian has mounted: terminals need their ptys.
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    echo "$root"
}

# The X server's socket, for the windows; taken away again before the tests
# inside start X servers of their own.
bind_x() {
    mkdir -p "$1/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$1/tmp/.X11-unix"
}
unbind_x() {
    umount "$1/tmp/.X11-unix"
}

# as_root ROOT COMMAND..., as_user ROOT COMMAND...: in a login's environment
# and nothing else, with no standard input.
root_login=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
as_root() {
    local root=$1
    shift
    chroot "$root" env -i "${root_login[@]}" DISPLAY="$DISPLAY" "$@" </dev/null
}
# as_root_alone ROOT COMMAND...: as as_root, and with processes of the
# system's own, as on a machine of its own: its /proc shows them alone.
# Programs that look for another of their kind by name then never find the
# host's: Orca refuses to start beside another Orca of the same user, and
# root's Orca in a suite running on the host is one. Whatever is left when
# the command ends goes with it.
as_root_alone() {
    local root=$1
    shift
    unshare --pid --fork --kill-child --mount-proc="$root/proc" \
        chroot "$root" env -i "${root_login[@]}" DISPLAY="$DISPLAY" "$@" </dev/null
}
as_user() {
    local root=$1 id
    shift
    id=$(chroot "$root" id -u "$user")
    exec chroot --userspec="$id:$id" --groups="$id" "$root" env -i HOME="/home/$user" \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" "$@" </dev/null
}
in_tree() {  # in_tree ROOT COMMAND: the user's shell, in their copy of the tree
    (as_user "$1" bash -c "cd ~/clipsdocs && $2")
}

# with_printed_line ROOT SCRIPT: SCRIPT, run by the user, stops and names the
# packages to install; root runs the line it printed, as the user is told to.
with_printed_line() {
    local root=$1 script=$2 out line
    if out=$(in_tree "$root" "timeout 600 $script" 2>&1); then
        fail "$script passed on a fresh system without installing anything"
    fi
    line=$(printf '%s\n' "$out" | grep -A1 'Install them as root with:' | tail -n +2 | sed 's/^ *//')
    [ -n "$line" ] || { printf '%s\n' "$out" | tail -n 20; fail "$script stopped without naming what to install"; }
    echo "ok: $script, run by a user, names what to install: $line"
    as_root "$root" sh -c "$line" >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log"; fail "the printed line failed"; }
}

# failed_tests_output LOG: from the log of a test.sh run that failed, each
# failed test's own output, as CTest printed it, and the run's summary; or,
# when it failed before any test did, the log's last lines.
failed_tests_output() {
    local failed
    failed=$(awk '/\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run/ { inside = 1 }
        inside && /^ *[0-9]+\/[0-9]+ Test +#/ && !/\*\*\*/ { inside = 0 }
        inside' "$1")
    if [ -z "$failed" ]; then
        tail -n 60 "$1"
        return
    fi
    echo "---- the failed tests' output:"
    printf '%s\n' "$failed"
    echo "---- the run's end:"
    sed -n '/tests passed, .* tests failed/,$p' "$1"
}

# shows_window PID LOG NAME: the program started as PID shows its window at
# the designed place and size, and "Выход" ends it with status 0.
shows_window() {
    local pid=$1 log=$2 name=$3 deadline=$((SECONDS + 900))
    until WINDOW=$(window_named "Работа с CLIPS" "$pid"); do
        kill -0 "$pid" 2>/dev/null || { tail -n 30 "$log"; fail "$name: ended without showing a window"; }
        [ $SECONDS -lt $deadline ] || { tail -n 30 "$log"; fail "$name: no window after 15 minutes"; }
        sleep 0.5
    done
    PROGRAM_PID=$pid
    eventually $HANG '[ "$(outer_geometry "$WINDOW")" = "305 187 353 336" ]' || true
    import -window root "$shots/$name.png"
    check "$name: outer frame at the designed place and size" "305 187 353 336" "$(outer_geometry "$WINDOW")"
    choose_exit
    wait_exit "$pid" $HANG
    check "$name: Выход ends the program" 0 "$EXIT_STATUS"
}

# tree_files: the tree's files, NUL-separated: as git sees them where git is
# at hand (tracked, and untracked ones not ignored; in a tree another user
# owns too); else every file but what is built and git's own.
tree_files() {
    if command -v git >/dev/null &&
        git -c safe.directory="$src" ls-files -z --cached --others --exclude-standard >"$work/files" 2>/dev/null; then
        cat "$work/files"
        return
    fi
    find . \( -path ./build -o -path ./.git \) -prune -o -type f -printf '%P\0'
}

base_system
phase "the README's commands on a fresh system"
A=$(new_system build)
mkdir "$A/home/$user/clipsdocs"
tree_files | tar --null -T - -cf - | tar -C "$A/home/$user/clipsdocs" -xf -
chroot "$A" chown -R "$user:$user" "/home/$user/clipsdocs"
bind_x "$A"

with_printed_line "$A" scripts/run.sh
phase "scripts/run.sh, by the user once the packages are in"
(as_user "$A" bash -c 'cd ~/clipsdocs && exec scripts/run.sh') >"$work/run.log" 2>&1 &
shows_window $! "$work/run.log" run.sh

with_printed_line "$A" scripts/package.sh
phase "scripts/package.sh, by the user once the packages are in"
in_tree "$A" scripts/package.sh >"$work/package.log" 2>&1 || { tail -n 30 "$work/package.log"; fail "scripts/package.sh failed"; }
deb=$(ls "$A/home/$user/clipsdocs/build/release/"clipsdocs_*.deb)
echo "ok: scripts/package.sh built $(basename "$deb")"
unbind_x "$A"

phase "scripts/test.sh --quick, by root"
as_root_alone "$A" bash -c 'cd /home/'"$user"'/clipsdocs && scripts/test.sh --quick' >"$work/test.log" 2>&1 ||
    { failed_tests_output "$work/test.log"; fail "scripts/test.sh --quick failed on a fresh system"; }
grep -E '^[0-9]+% tests passed' "$work/test.log" | sed 's/^/ok: scripts\/test.sh --quick: /'
check "root's run left nothing of root's in the user's tree" "" \
    "$(find "$A/home/$user/clipsdocs" -uid 0 -printf '%P\n' | head -n 5)"

phase "the package, installed on another fresh system"
B=$(new_system install)
cp "$deb" "$B/tmp/"
as_root "$B" sh -c "cd /tmp && apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "the package did not install"; }
echo "ok: the package installs, with $(grep -c '^Setting up' "$work/apt.log") packages"
as_root "$B" dpkg-query -W clips >/dev/null || fail "the expert system (clips) did not come with the package"
bind_x "$B"
(as_user "$B" /usr/bin/clipsdocs) >"$work/installed.log" 2>&1 &
shows_window $! "$work/installed.log" installed
unbind_x "$B"
phase "done; screenshots in $shots"
