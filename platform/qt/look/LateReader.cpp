#include "platform/qt/look/LateReader.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QWidget>

// Qt's bridge to screen readers asks the session for the accessibility bus
// while our first window is being shown, and goes on once the answer comes
// back. It hears of a window's activation only from then on. On a busy
// machine the window manager can activate the window first: the reader then
// never hears of it, nor of the focus in it, and a blind user starts in
// silence until some key happens to move the focus.
//
// The bridge tells its activation observers just before it starts to
// listen, in the same call. A window active at that moment is one whose
// activation it missed (one activated later it hears itself); once the
// bridge is listening, it is told of that window as it would have been.

namespace {

void Announce(QWidget* window)
{
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent activation(window, changed);
    QAccessible::updateAccessibility(&activation);
    QWidget* focus = window->focusWidget();
    QAccessibleEvent focused(focus ? focus : window, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

class LateReaderAnnouncer : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        QWidget* window = active ? QApplication::activeWindow() : nullptr;
        if (!window)
            return;
        QMetaObject::invokeMethod(
            qApp,
            [window = QPointer<QWidget>(window)] {
                // Still the active window, and a reader still listening.
                if (window && window == QApplication::activeWindow() && QAccessible::isActive())
                    Announce(window);
            },
            Qt::QueuedConnection);
    }
};

}  // namespace

void InstallLateReaderAnnouncer()
{
    static LateReaderAnnouncer announcer;
    QAccessible::installActivationObserver(&announcer);
}
