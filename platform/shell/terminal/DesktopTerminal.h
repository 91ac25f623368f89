// The terminal the desktop's own launcher starts for a console program (a
// desktop entry with Terminal=true), read from that desktop's settings.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The desktops whose choice of terminal we follow.
enum class Desktop { Other, Kde, Xfce, Lxqt, Mate, Cinnamon, Gnome };

// The desktop we run under, as its session names itself in
// XDG_CURRENT_DESKTOP (its first name we know), or, without that, in
// DESKTOP_SESSION.
Desktop CurrentDesktop();

// A terminal as a desktop names it: the program (a name to look for on
// PATH, or an absolute path) and the words its user put after it.
struct ChosenTerminal {
    std::string program;
    std::vector<std::string> words;
};

// The terminals the current desktop's launcher would try, in its order:
// KDE's kdeglobals TerminalApplication (konsole when unset), Xfce's
// helpers.rc TerminalEmulator (the helper's program), LXQt's qtxdg.conf
// TerminalEmulator (that terminal's desktop entry's Exec), MATE's and
// Cinnamon's GSettings exec; under GNOME, xdg-terminal-exec and then the
// terminals GIO looks for. Empty under any other desktop, or when the
// setting is missing or unreadable.
std::vector<ChosenTerminal> DesktopTerminals();
