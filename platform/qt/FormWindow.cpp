#include "platform/qt/FormWindow.h"

#include "platform/qt/FontWarmUp.h"
#include "platform/qt/FramePlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace {

// The client area of a form takes the size the form is given. Qt's scroll
// area would hint at a size made of the default font's line height, and
// measuring that loads a second font while the window is being shown.
class ClientScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return size(); }
};

}  // namespace

FormWindow::FormWindow(TPoint outerPosition, TSize outerSize)
    : outerPosition_(outerPosition), outerSize_(outerSize), scroller_(new ClientScroller(this)), client_(new QWidget),
      placement_(new FramePlacement(this, [this](QMargins frame) { FitFrameToDesign(frame); }))
{
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(false);
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller_->setWidget(client_);
    client_->resize(0, 0);
    setCentralWidget(scroller_);
    // F10 selects the menu bar, as on the classic desktop; in this window
    // only, not in its dialogs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    // Once the key's own events are through, which would end the bar's
    // keyboard mode at once.
    connect(f10, &QShortcut::activated, this, [this] { QTimer::singleShot(0, this, &FormWindow::SelectMenuBar); });
}

// What a lone Alt does: the bar's first item picked out, the keyboard on the
// bar, nothing dropped down. The bar learns of a lone Alt from the window's
// events, so it is told of one.
void FormWindow::SelectMenuBar()
{
    QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == this
                          ? QApplication::focusWidget()
                          : this;
    for (auto [type, modifiers] : {std::pair{QEvent::ShortcutOverride, Qt::AltModifier},
                                   {QEvent::KeyPress, Qt::AltModifier},
                                   {QEvent::KeyRelease, Qt::NoModifier}}) {
        QKeyEvent alt(type, Qt::Key_Alt, modifiers);
        if (type == QEvent::ShortcutOverride)
            alt.ignore();  // as the shortcut map sends it, asking whether anyone wants the key
        QCoreApplication::sendEvent(target, &alt);
    }
}

void FormWindow::SetColor(TColor color)
{
    QPalette palette = scroller_->viewport()->palette();
    palette.setColor(QPalette::Window, QColor(color.Red, color.Green, color.Blue));
    for (QWidget* w : {scroller_->viewport(), client_}) {
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

void FormWindow::SetAutoScroll(bool on)
{
    const auto policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroller_->setHorizontalScrollBarPolicy(policy);
    scroller_->setVerticalScrollBarPolicy(policy);
}

void FormWindow::ExtendClientArea(QPoint bottomRight)
{
    client_->resize(std::max(client_->width(), bottomRight.x()), std::max(client_->height(), bottomRight.y()));
}

void FormWindow::ShowAtDesignedPlace()
{
    // A top-level widget's position is that of its frame; its size is that of
    // the client. Until the window manager tells us the frame it draws, the
    // client takes the whole outer size, and the placement corrects it.
    move(outerPosition_.X, outerPosition_.Y);
    resize(outerSize_.Width, outerSize_.Height);
    show();
    placement_->PlaceNow();
}

void FormWindow::FitFrameToDesign(QMargins frame)
{
    if (frame.isNull())
        return;
    resize(outerSize_.Width - frame.left() - frame.right(), outerSize_.Height - frame.top() - frame.bottom());
    placement_->MoveFrameTo(QPoint(outerPosition_.X, outerPosition_.Y));
}

bool FormWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Paint:
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, &LoadDialogFont);
        }
        break;
    default:
        break;
    }
    return handled;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClosed)
        onClosed();
}
