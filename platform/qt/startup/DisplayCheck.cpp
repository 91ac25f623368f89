#include "platform/qt/startup/DisplayCheck.h"

#include "platform/qt/startup/PlatformChoice.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Qt calls its message handler on whichever thread logs, the xcb event
// reader's among them; these are written on the user-interface thread.
std::atomic<const char*> programName{""};
std::atomic<QtMessageHandler> forwardTo{nullptr};

// What Qt says on the way to a fatal message, held back: when the display
// cannot be reached it would only bury the one line that matters, and
// otherwise it tells what went wrong.
struct HeldMessage {
    QtMsgType type;
    const char* category;  // Qt's categories are names with static storage
    QString text;
};
std::mutex heldLock;
std::vector<HeldMessage> held;

// Taken out from under the lock, so that a handler they are handed on to
// may log in turn.
std::vector<HeldMessage> TakeHeld()
{
    const std::lock_guard<std::mutex> lock(heldLock);
    return std::exchange(held, {});
}

bool IsPlatformChatter(const char* category) { return category && (std::strncmp(category, "qt.qpa.", 7) == 0); }

bool Set(const QByteArray& value) { return !value.isEmpty(); }

// Why the X display `display` would not serve a window, in the words of our
// line, or empty when it would: asked of the server itself, so that every
// form DISPLAY takes (host:display.screen, unix:, a screen the server has
// not) is judged as Qt's connection judges it.
std::string XDisplayProblem(const char* display)
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    std::string problem;
    const int error = xcb_connection_has_error(connection);
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        problem = "has no screen " + std::to_string(screen);
    else if (error)
        problem = "cannot be reached";
    xcb_disconnect(connection);
    return problem;
}

// Prints why no window can open, if the display is to blame: none is named,
// or none of those named takes a connection. Otherwise says nothing.
bool ExplainUnreachableDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const char* name = programName.load();
    if (!Set(display) && !Set(wayland)) {
        std::fprintf(stderr, "%s: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n", name);
        return true;
    }
    const std::string problem = Set(display) ? XDisplayProblem(display.constData()) : std::string();
    if ((Set(display) && problem.empty()) || (Set(wayland) && WaylandDisplayReachable(wayland.constData())))
        return false;
    std::fprintf(stderr, "%s: cannot open a window: the display %s %s\n", name,
                 (Set(display) ? display : wayland).constData(), Set(display) ? problem.c_str() : "cannot be reached");
    return true;
}

// Qt's own words, the held-back ones first, as its handler would print them.
void PassOnQtsReason(const QMessageLogContext& context, const QString& message)
{
    const QtMessageHandler next = forwardTo.load();
    for (const HeldMessage& m : TakeHeld())
        PassOnMessage(next, m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
    // Handed on as critical: a fatal one would have Qt abort with a core dump.
    PassOnMessage(next, QtCriticalMsg, context, message);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        if (!ExplainUnreachableDisplay())
            PassOnQtsReason(context, message);
        std::fflush(stderr);
        _exit(1);
    }
    if (type == QtDebugMsg) {
        PassOnMessage(forwardTo.load(), type, context, message);
        return;
    }
    // Copied rather than shared with the logging thread, whose reference
    // counting ThreadSanitizer cannot see in Qt's library.
    const QString text(message.constData(), message.size());
    const std::lock_guard<std::mutex> lock(heldLock);
    held.push_back({type, context.category, text});
}

}  // namespace

void PassOnMessage(QtMessageHandler next, QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (next)
        next(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

DisplayCheck::DisplayCheck(const char* program)
{
    const char* slash = std::strrchr(program, '/');
    programName = slash ? slash + 1 : program;
    previous_ = qInstallMessageHandler(Handle);
    forwardTo = previous_;
}

DisplayCheck::~DisplayCheck()
{
    qInstallMessageHandler(previous_);
    // Once the window system is up, its complaints on the way are no longer
    // news; the rest is said late rather than never.
    for (const HeldMessage& m : TakeHeld())
        if (!IsPlatformChatter(m.category))
            PassOnMessage(previous_, m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
}
