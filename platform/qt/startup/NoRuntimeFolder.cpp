#include "platform/qt/startup/NoRuntimeFolder.h"

#include "platform/qt/startup/DisplayCheck.h"

#include <QString>

#include <atomic>
#include <cstdlib>

namespace {

// Read from Qt's message handler, on whichever thread logs.
std::atomic<QtMessageHandler> forwardTo{nullptr};

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths:")))
        PassOnMessage(forwardTo.load(), type, context, message);
}

}  // namespace

NoRuntimeFolder::NoRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    active_ = true;
    previous_ = qInstallMessageHandler(Handle);
    forwardTo = previous_;
}

NoRuntimeFolder::~NoRuntimeFolder()
{
    if (!active_)
        return;
    // forwardTo stays: a thread that came into Handle just before still hands
    // its message on to the handler that is back in place.
    qInstallMessageHandler(previous_);
}
