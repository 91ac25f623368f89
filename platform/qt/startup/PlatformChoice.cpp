/*
 * Settles Qt's theme and window system ahead of the application object. PlatformArguments copies
 * the command line and, unless that or the environment already names a platform, appends the one
 * WindowSystem picks. The reachability checks share Connects, which opens a connection and closes
 * it again without sending anything.
 */
#include "platform/qt/startup/PlatformChoice.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The server's socket: the abstract one, then the one in the file system.
bool Connects(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() + 1 >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    // The length stops at the name's last byte: in an abstract address every byte counts, so
    // trailing zeros would name a different socket.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

const char* WindowSystem()
{
    if (Set("QT_QPA_PLATFORM"))
        return nullptr;
    if (Set("DISPLAY") && XDisplayReachable(std::getenv("DISPLAY")))
        return "xcb";
    // Wayland is not tried out here: Qt takes the list in order and falls back to xcb.
    if (Set("WAYLAND_DISPLAY"))
        return "wayland;xcb";
    return nullptr;
}

}  // namespace

void ChooseTheme()
{
    // Not aware of the desktop's settings, Qt asks for no theme of the
    // desktop's and takes its own generic one.
    if (!Set("QT_QPA_PLATFORMTHEME"))
        QGuiApplication::setDesktopSettingsAware(false);
}

bool XDisplayReachable(const char* display)
{
    std::string d = display ? display : "";
    if (d.rfind("unix:", 0) == 0)
        d.erase(0, 4);
    if (d.empty() || d[0] != ':')
        return true;  // another host, or a form we leave to Xlib
    // "unix:1.0" has become ":1.0" by now, which gives "1"; without a dot, as in ":0", the count
    // is huge and substr takes the rest.
    const std::string number = d.substr(1, d.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return true;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return Connects(socket, true) || Connects(socket, false);
}

bool WaylandDisplayReachable(const char* display)
{
    const std::string name = display ? display : "";
    if (name.empty())
        return false;
    if (name[0] == '/')
        return Connects(name, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && Connects(std::string(runtime) + "/" + name, false);
}

PlatformArguments::PlatformArguments(int argc, char** argv)
{
    bool givenSystem = false;
    for (int i = 0; i < argc; ++i) {
        arguments_.emplace_back(argv[i]);
        givenSystem |= arguments_.back() == "-platform" || arguments_.back() == "--platform";
    }
    if (arguments_.empty())
        arguments_.emplace_back("clipsdocs");
    if (const char* system = givenSystem ? nullptr : WindowSystem())
        arguments_.insert(arguments_.end(), {"-platform", system});
    // Only after the last insertion: growing arguments_ moves the strings, and pointers taken
    // earlier would dangle. The closing null is not counted in count_.
    for (std::string& a : arguments_)
        pointers_.push_back(a.data());
    count_ = int(arguments_.size());
    pointers_.push_back(nullptr);
}
