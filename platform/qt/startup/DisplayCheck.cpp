#include "platform/qt/startup/DisplayCheck.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char* programName = "";
QtMessageHandler forwardTo = nullptr;

bool IsPlatformChatter(const char* category) { return category && (std::strncmp(category, "qt.qpa.", 7) == 0); }

void Explain()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        std::fprintf(stderr, "%s: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     programName);
    else
        std::fprintf(stderr, "%s: cannot open a window: the display %s cannot be reached\n", programName,
                     (display.isEmpty() ? wayland : display).constData());
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        Explain();
        std::fflush(stderr);
        _exit(1);
    }
    // The platform's own complaints on the way to that fatal message would
    // only bury the one line that matters.
    if (IsPlatformChatter(context.category) && type != QtDebugMsg)
        return;
    PassOnMessage(forwardTo, type, context, message);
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

DisplayCheck::~DisplayCheck() { qInstallMessageHandler(previous_); }
