// The window system and the theme Qt is to use, chosen for it where the user
// has not. The window system is given as an argument to our QApplication,
// the theme by a setting of Qt's: never by the environment, so that the
// programs the shell starts see the user's own.
//  - The window system: X11 (through XWayland in a Wayland session) when an
//    X display can be reached, since only there do windows open where they
//    are told to and dialogs centre on the screen; else Wayland, else
//    whatever Qt finds. A QT_QPA_PLATFORM the user set is obeyed.
//  - The theme: Qt's own generic one, never a desktop's theme plugin (GTK's
//    under GNOME, say), which would load a toolkit the classic look does not
//    use. A QT_QPA_PLATFORMTHEME the user set is obeyed. Font size and
//    density settings (Xft.dpi, QT_FONT_DPI) apply either way.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <vector>

class PlatformArguments {
public:
    PlatformArguments(int argc, char** argv);
    PlatformArguments(const PlatformArguments&) = delete;
    PlatformArguments& operator=(const PlatformArguments&) = delete;

    // What QApplication is given: both stay valid for the object's life, as
    // Qt keeps them.
    int& Count() { return count_; }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

// Chooses the theme; before the application object is made.
void ChooseTheme();

// Whether the X display named `display` (":0", "unix:1.0") answers: its
// socket takes a connection. Displays on other hosts are taken as reachable.
bool XDisplayReachable(const char* display);

// Whether the Wayland display named `display` ("wayland-0", or a path) takes
// a connection; a name that is no path is in XDG_RUNTIME_DIR.
bool WaylandDisplayReachable(const char* display);
