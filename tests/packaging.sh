#!/usr/bin/env bash
# The install rules and the Debian package: exactly the expected files at
# their places, a valid desktop entry and AppStream metadata, and a package
# lintian has nothing to say about, not even a pedantic or informational tag.
set -eEuo pipefail
trap 'echo "${0##*/}:$LINENO: failed (status $?): $BASH_COMMAND" >&2' ERR
build=$1
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

expected="usr/bin/clipsdocs
usr/libexec/clipsdocs/clipsdocs-clips
usr/libexec/clipsdocs/clipsdocs-kb
usr/libexec/clipsdocs/clipsdocs-message
usr/libexec/clipsdocs/clipsdocs-run
usr/share/applications/org.clipsdocs.Clipsdocs.Clips.desktop
usr/share/applications/org.clipsdocs.Clipsdocs.desktop
usr/share/doc/clipsdocs/changelog.gz
usr/share/doc/clipsdocs/copyright
usr/share/icons/hicolor/32x32/apps/org.clipsdocs.Clipsdocs.png
usr/share/icons/hicolor/48x48/apps/org.clipsdocs.Clipsdocs.png
usr/share/icons/hicolor/scalable/apps/org.clipsdocs.Clipsdocs.svg
usr/share/man/man1/clipsdocs.1.gz
usr/share/metainfo/org.clipsdocs.Clipsdocs.metainfo.xml
usr/share/mime/packages/clipsdocs-clips.xml"

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$work/root" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"
echo "ok: the install holds exactly the expected files"

for entry in org.clipsdocs.Clipsdocs org.clipsdocs.Clipsdocs.Clips; do
    desktop-file-validate "$work/root/usr/share/applications/$entry.desktop" || fail "desktop entry $entry"
done
grep -qx 'Exec="/usr/libexec/clipsdocs/clipsdocs-kb" %f' \
    "$work/root/usr/share/applications/org.clipsdocs.Clipsdocs.Clips.desktop" || fail "the entry names another launcher"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.clipsdocs.Clipsdocs.metainfo.xml" >/dev/null ||
    fail "AppStream metadata"
grep -qx 'Icon=org.clipsdocs.Clipsdocs' "$work/root/usr/share/applications/org.clipsdocs.Clipsdocs.desktop" ||
    fail "the entry names another icon"
grep -q '<launchable type="desktop-id">org.clipsdocs.Clipsdocs.desktop</launchable>' \
    "$work/root/usr/share/metainfo/org.clipsdocs.Clipsdocs.metainfo.xml" || fail "the metadata launches another entry"
man -l "$work/root/usr/share/man/man1/clipsdocs.1.gz" >/dev/null 2>&1 || zcat "$work/root/usr/share/man/man1/clipsdocs.1.gz" | grep -q '^.TH CLIPSDOCS' ||
    fail "manual page"
echo "ok: entry, metadata and manual page are valid"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/clipsdocs_*.deb)
listed=$(dpkg -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
[ "$listed" = "$expected" ] || fail "the package holds other files:
$(diff <(echo "$expected") <(echo "$listed"))"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "shared-library dependencies were not computed"
# The knowledge-base window loads CLIPS's library itself, so no computed
# dependency names it.
dpkg-deb -f "$deb" Recommends | grep -qw 'libclips' || fail "the package does not recommend libclips"
# Built as the package is (LINTIAN_ALL_TAGS=1: with Debian's hardening flags),
# lintian must not have a single tag, informational and pedantic ones
# included; any other build (under the sanitizers, say) must have no error.
# lintian leaves files in the temporary folder, so it gets ours, which goes.
if [ "${LINTIAN_ALL_TAGS:-}" = 1 ]; then
    tags=$(TMPDIR=$work lintian -I --pedantic "$deb" 2>/dev/null || true)
    [ -z "$tags" ] || fail "lintian: $tags"
    echo "ok: the package builds, lists its files at their places, and lintian has nothing to say"
else
    errors=$(TMPDIR=$work lintian "$deb" 2>/dev/null | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian: $errors"
    echo "ok: the package builds, lists its files at their places, and lintian finds no error"
fi
# The same package from a tree as release tarballs are made (git archive: its
# files 0664) and under a umask that lets the group write: every file in it
# 0644, or 0755 for a program, all the same. The programs are the build's
# own, put where that tree's build would make them, so nothing is compiled.
modes() { dpkg -c "$1" | awk '$1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" && $1 != "drwxr-xr-x" {print $1, $6}'; }
if commit=$(git -C "$source" stash create 2>/dev/null) && commit=${commit:-$(git -C "$source" rev-parse HEAD 2>/dev/null)}; then
    (
        umask 002
        mkdir "$work/tree"
        git -C "$source" archive "$commit" | tar -x -C "$work/tree"
        [ "$(stat -c %a "$work/tree/packaging/org.clipsdocs.Clipsdocs.Clips.desktop.in")" = 664 ] ||
            echo "note: git archive gave the tree's files another mode than 0664"
        cmake -S "$work/tree" -B "$work/tree-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIPSDOCS_TESTS=OFF >/dev/null
        cp -p "$build/clipsdocs" "$build/clipsdocs-run" "$build/clipsdocs-clips" "$build/clipsdocs-message" "$build/clipsdocs-kb" "$work/tree-build/"
        cmake --build "$work/tree-build" --target compressed_docs >/dev/null
        cd "$work/tree-build" && cpack -G DEB -B "$work/tree-package" >/dev/null
    )
    tree_deb=$(ls "$work"/tree-package/clipsdocs_*.deb)
    odd=$(modes "$tree_deb")
    [ -z "$odd" ] || fail "from a git archive tree under umask 002, files with other modes than 0644 and 0755 (files and folders):
$odd"
    tags=$(TMPDIR=$work lintian "$tree_deb" 2>/dev/null | grep -E 'perm' || true)
    [ -z "$tags" ] || fail "lintian, on the package from a git archive tree: $tags"
    echo "ok: from a git archive tree under umask 002, every file and folder of the package is 0644 or 0755"
else
    echo "skip: not a git tree, so no git archive tree to build from"
fi
exit $status
