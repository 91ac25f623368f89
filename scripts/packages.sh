# The Debian packages each use of this tree needs, and a helper that installs
# the missing ones. Sourced by run.sh and test.sh.

# To build the program,
# and to compile, in the build folder, the MIME type and the entry that open
# CLIPS knowledge bases; CLIPS's header, against which the knowledge-base
# window's calls into its library are checked.
BUILD_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libglib2.0-dev libfontconfig-dev libxcb1-dev libicu-dev shared-mime-info desktop-file-utils libclips-dev"
# What the running program calls on: Qt's translations for its own dialogs,
# the classic narrow face for the menu, the MIME database and a terminal;
# the CLIPS interpreter, the expert system the program is there to start,
# and its library, which the knowledge-base window runs it in.
RUN_PACKAGES="qt6-translations-l10n fonts-liberation2 shared-mime-info xterm clips libclips"
# To build the Debian package: its shared-library dependencies are computed
# by dpkg-shlibdeps, which needs file.
PACKAGE_PACKAGES="dpkg-dev file"
# To run the tests: an X server with the window managers users run, tools to
# drive and photograph it (and the X extensions the benchmark's driver uses,
# and FLTK for its window of a small toolkit), a session bus, the layout
# check, the package's tools and checkers, the locale sources that an 8-bit
# locale is compiled from, a screen reader and its speech service, a
# debugger that shows where each thread of a program that hangs waits, and
# FUSE, for a file system of the tests' own that hangs on demand; and the
# desktops' own descriptions of their terminal settings (Xfce's helpers,
# MATE's and Cinnamon's GSettings schemas), which the terminal-choice tests
# read as those desktops do; X's ISO 10646 bitmap fonts, with which xterm
# draws Russian without a scalable face (the test of its font sets the
# server's font path with them and without); and what the benchmark's smoke
# round needs beyond them (below).
TEST_PACKAGES="xfonts-base xfce4-helpers mate-desktop-common cinnamon-desktop-data libx11-dev libfuse3-dev fuse3 libxdamage-dev libxtst-dev libfltk1.3-dev xvfb openbox xfwm4 metacity fluxbox icewm mutter xwayland qt6-wayland qt6-gtk-platformtheme x11-xserver-utils xsettingsd at-spi2-core python3-pyatspi orca speech-dispatcher xdotool x11-utils imagemagick dbus-x11 procps clang-format desktop-file-utils appstream lintian man-db locales gdb $PACKAGE_PACKAGES libxres-dev libglib2.0-bin mupdf mousepad"
# To fuzz the shell's checks (scripts/fuzz.sh, a stage of scripts/test.sh):
# clang with libFuzzer's runtime, besides the build's GLib.
FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The terminals console programs are tried in (tests/x11/terminals.sh), one
# of each kind Debian's desktops install as x-terminal-emulator.
TERMINAL_PACKAGES="xterm gnome-terminal konsole xfce4-terminal qterminal mate-terminal lxterminal terminator tilix kitty alacritty rxvt-unicode stterm sakura terminology"
# To try the README's commands on a fresh Debian (scripts/check-fresh-system.sh),
# besides the X server and tools above.
FRESH_PACKAGES="debootstrap"
# To run the benchmark: the same X server and window manager, the X
# extensions its driver watches and drives windows through (X-Resource tells
# it the process behind a window that does not name it), FLTK for its
# window of a small toolkit, and Qt's GTK theme, which a normal Debian install
# has and GNOME's environment loads; for the roads a chosen file opens, gio
# (the command a user could type instead) and one viewer for text and one
# for PDF, which ours and gio both open.
BENCH_PACKAGES="libx11-dev libxdamage-dev libxtst-dev libxres-dev libfltk1.3-dev xvfb openbox x11-utils dbus-x11 qt6-gtk-platformtheme libglib2.0-bin mupdf mousepad"

# ensure_packages PACKAGE...: installs those that are missing (as root), or
# names the command that would (otherwise) and fails.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them as root with:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update -qq </dev/null >/dev/null && apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
}

# hardening_options: the CMake options that build with Debian's hardening
# flags, as its packages are built (fortify, stack protector, relro and
# bindnow; the compiler makes position-independent executables itself).
# Needs dpkg-dev. One option a line, for mapfile.
hardening_options() {
    local get="env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get" cpp ld
    cpp=$($get CPPFLAGS)
    ld=$($get LDFLAGS)
    printf '%s\n' "-DCMAKE_C_FLAGS=$($get CFLAGS) $cpp" "-DCMAKE_CXX_FLAGS=$($get CXXFLAGS) $cpp" \
        "-DCMAKE_EXE_LINKER_FLAGS=$ld" "-DCMAKE_SHARED_LINKER_FLAGS=$ld"
}

# hand_back_build_folder: run as root in a tree another user owns, what was
# built is given back to that user, so that their next run can write it.
hand_back_build_folder() {
    local owner
    owner=$(stat -c %u:%g .)
    [ "$(id -u)" -eq 0 ] && [ "${owner%%:*}" != 0 ] && [ -d build ] || return 0
    chown -R "$owner" build
}
