#include "platform/qt/threads/Detached.h"

void Mailbox::Post(std::function<void()> deliver)
{
    // Under the lock, so that Close() cannot come between the check and the
    // posting: an event posted before the receiver goes goes with it.
    std::lock_guard lock(mutex_);
    if (receiver_)
        QMetaObject::invokeMethod(receiver_, std::move(deliver), Qt::QueuedConnection);
}

void Mailbox::Close()
{
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
}
