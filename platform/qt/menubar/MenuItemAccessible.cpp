/*
 * Holds what bar items and drop-down items answer alike, working from the guarded owner and
 * action; the derived classes supply Drawn() and the actions.
 */
#include "platform/qt/menubar/MenuItemAccessible.h"

QWindow* MenuItemAccessible::window() const { return owner_ ? owner_->window()->windowHandle() : nullptr; }

QAccessibleInterface* MenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(owner_.data());
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !item_)
        return {};
    return caption_ == Caption::WithoutMnemonic ? WithoutMnemonic(item_->text()) : item_->text();
}

QRect MenuItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect r = Drawn();
    // Only the corner needs mapping, because readers expect screen coordinates while Drawn() gives
    // the owner's.
    return {owner_->mapToGlobal(r.topLeft()), r.size()};
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is a second base, at another address than the
    // object's first.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

void MenuItemAccessible::PressLater(std::function<void()> press) const
{
    // The owner is the call's context, so a press still queued when the owner dies is dropped.
    QMetaObject::invokeMethod(owner_.data(), std::move(press), Qt::QueuedConnection);
}

QString WithoutMnemonic(QString caption)
{
    // Doubled ampersands are set aside first, or the removal would take them too: "Save && E&xit"
    // becomes "Save & Exit".
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}
