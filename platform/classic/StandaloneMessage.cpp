#include "platform/classic/StandaloneMessage.h"

#include "platform/classic/Application.h"
#include "platform/qt/messages/ShellMessageBox.h"

#include <cstdlib>

bool ShowStandaloneMessage(int& argc, char** argv, const std::string& caption, const std::string& text)
{
    // With no display named, the application would end the program with a
    // line of its own, after ours.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return false;
    const TApplication application(argc, argv);
    ShowShellMessage(nullptr, caption, text);
    return true;
}
