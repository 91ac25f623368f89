#include "platform/qt/look/HeldKeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

// While a screen reader listens, Qt's bridge holds each key the user
// presses until the reader has said it is not one of its own commands, and
// then posts it to the window the key was pressed in. Keys typed quickly
// are all pressed before the first one is handed on, so when the first one
// closes its window (Escape in a drop-down), the next ones come back to a
// window that is gone, and are lost: a second Escape would leave the user
// in the menu bar. A key coming back to a hidden window goes to the window
// that has the focus now, where it would have gone had the reader been
// quicker.
// The keyboard itself delivers keys only to a window that is shown, so a
// key posted to a hidden one can only be such a held key.

namespace {

// Just after a drop-down has closed, no window has the focus yet: it goes
// back to the window the drop-down belongs to, which has stayed active.
QWindow* FocusWindow()
{
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return focus;
    QWidget* active = QApplication::activeWindow();
    QWindow* window = active ? active->windowHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

bool IsKey(const QEvent* event) { return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease; }

class HeldKeyForwarder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->spontaneous() || !IsKey(event))
            return false;
        auto* closed = qobject_cast<QWindow*>(watched);
        if (!closed || closed->isVisible())
            return false;
        QWindow* focus = FocusWindow();
        if (!focus || focus == closed)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                            key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(focus, &forwarded);
        return true;
    }
};

}  // namespace

void InstallHeldKeyForwarding() { qApp->installEventFilter(new HeldKeyForwarder(qApp)); }
