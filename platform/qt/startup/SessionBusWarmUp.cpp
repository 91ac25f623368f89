/*
 * Opens Qt's shared session bus connection on a worker thread, which the destructor joins.
 */
#include "platform/qt/startup/SessionBusWarmUp.h"

#include <QDBusConnection>

SessionBusWarmUp::SessionBusWarmUp(bool busThere)
{
    if (busThere)
        thread_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}
