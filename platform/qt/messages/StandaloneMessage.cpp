#include "platform/qt/messages/StandaloneMessage.h"

#include "platform/qt/messages/ShellMessageBox.h"

#include <QApplication>

#include <cstdlib>

bool ShowStandaloneMessage(int& argc, char** argv, const std::string& caption, const std::string& text)
{
    // Without a display Qt would end the program with a message of its own.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return false;
    QApplication application(argc, argv);
    ShowShellMessage(nullptr, caption, text);
    return true;
}
