#include "platform/qt/startup/NoRuntimeFolder.h"

#include "platform/qt/startup/DisplayCheck.h"

#include <QString>

#include <cstdlib>

namespace {

QtMessageHandler forwardTo = nullptr;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths:")))
        PassOnMessage(forwardTo, type, context, message);
}

}  // namespace

NoRuntimeFolder::NoRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    active_ = true;
    if (const char* tmp = std::getenv("TMPDIR"))
        tmpdir_ = tmp;
    // No one makes folders in /proc.
    setenv("TMPDIR", "/proc", 1);
    previous_ = qInstallMessageHandler(Handle);
    forwardTo = previous_;
}

NoRuntimeFolder::~NoRuntimeFolder()
{
    if (!active_)
        return;
    qInstallMessageHandler(previous_);
    forwardTo = nullptr;
    if (tmpdir_)
        setenv("TMPDIR", tmpdir_->c_str(), 1);
    else
        unsetenv("TMPDIR");
}
