#include "platform/qt/window/FormWindow.h"

#include "platform/qt/look/Accessibility.h"

#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/startup/FontWarmUp.h"
#include "platform/qt/window/FramePlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollArea>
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
}

ClassicMenuBar* FormWindow::MenuBar()
{
    if (!menuBar_) {
        menuBar_ = new ClassicMenuBar(this);
        setMenuWidget(menuBar_);
    }
    return menuBar_;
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
            QTimer::singleShot(0, this, &LookUpDialogGlyphs);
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

void InstallFormWindowAccessible() { RegisterWindowAccessible<FormWindow, QAccessible::Window>(); }
