#include "platform/qt/look/FocusActivation.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <QWindow>

// When the X focus leaves or reaches one of our windows, Qt hands the
// platform window a focus event before it changes the active window; the
// widget's platform window answers it (and nothing else) by telling the
// screen reader's bridge that the window's "active" state has changed. The
// bridge reads the state there and then, while it is still the old one, and
// so tells the reader the opposite of what happened: a window that has just
// lost the focus is said to be activated (and then, once Qt changes the
// active window, deactivated), one that has just got it deactivated. Orca
// takes the first word and stays with our window: a terminal we opened a
// moment before, which has the focus, is never read while our window is up.
// The activation itself (QEvent::WindowActivate, WindowDeactivate) reaches
// the bridge right after and tells the change as it is; the focus events are
// kept from a widget's platform window, save those that have it focus its
// first or last widget (Tab and Shift+Tab coming in from outside).

namespace {

bool IsWidgetsWindow(const QObject* object)
{
    const auto* window = qobject_cast<const QWindow*>(object);
    if (!window)
        return false;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return true;
    return false;
}

bool TellsOnlyTheReader(const QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        return true;
    if (event->type() != QEvent::FocusIn)
        return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason;
}

class FocusActivationFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return TellsOnlyTheReader(event) && IsWidgetsWindow(watched);
    }
};

}  // namespace

void InstallFocusActivationFilter() { qApp->installEventFilter(new FocusActivationFilter(qApp)); }
