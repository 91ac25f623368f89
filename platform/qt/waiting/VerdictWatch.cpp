/*
 * Turns a descriptor becoming readable into a single callback from the application's event loop.
 */
#include "platform/qt/waiting/VerdictWatch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

void AwaitVerdict(int fd, std::function<void()> ready)
{
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, ready = std::move(ready)] {
        // Disabled first, because `ready` closes the descriptor being watched.
        notifier->setEnabled(false);
        notifier->deleteLater();
        ready();
    });
}
