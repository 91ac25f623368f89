/*
 * Hands the place callback a frame to reckon with: PlaceNow gives the best one known so far, and
 * an event filter on the window gives the window's own, once, when an event first finds it there.
 * The callback can then use MoveFrameTo, which goes by the native window when it has a frame and
 * by the widget otherwise.
 */
#include "platform/qt/window/FramePlacement.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

QMargins OwnFrame(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

}  // namespace

FramePlacement::FramePlacement(QWidget* window, Place place)
    : QObject(window), window_(window), place_(std::move(place))
{
    window->installEventFilter(this);
}

void FramePlacement::PlaceNow() { place_(Frame()); }

void FramePlacement::MoveFrameTo(QPoint topLeft)
{
    if (!window_->isVisible() || OwnFrame(window_).isNull()) {
        if (window_->pos() != topLeft || !window_->isVisible())
            window_->move(topLeft);
        return;
    }
    QWindow* handle = window_->windowHandle();
    if (handle->framePosition() != topLeft)
        handle->setFramePosition(topLeft);
}

QMargins FramePlacement::Frame() const
{
    if (const QMargins own = OwnFrame(window_); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window_ && other->isVisible())
            if (const QMargins frame = OwnFrame(other); !frame.isNull())
                return frame;
    return {};
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == window_ && !placedInFrame_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::UpdateRequest) && window_->isVisible() &&
        !OwnFrame(window_).isNull()) {
        // Set before the callback runs: the moves and resizes it makes can send events straight
        // back into this filter, which would then place the window again from inside the placing.
        placedInFrame_ = true;
        place_(OwnFrame(window_));
    }
    return false;
}
