#include "platform/qt/window/FormWindow.h"

#include "platform/qt/look/Accessibility.h"

#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/startup/FontWarmUp.h"
#include "platform/qt/window/FramePlacement.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace {

// The client area of a form takes the size the form is given. Qt's scroll
// area would hint at a size made of the default font's line height, and
// measuring that loads a second font while the window is being shown.
class ClientScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return size(); }
};

// The designed outer rectangle, where it fits on the screen; where it does
// not (large text makes a large window), moved back onto it, and no larger.
QRect OnScreen(QRect outer, const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return outer;
    const QRect area = screen->availableGeometry();
    outer.setWidth(std::min(outer.width(), area.width()));
    outer.setHeight(std::min(outer.height(), area.height()));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
    return outer;
}

// The main window's client area, which shows the picture and has the focus
// when the menu is left: named after the window, so that a reader says where
// the user is instead of nothing.
class PictureAreaAccessible : public QAccessibleWidget {
public:
    explicit PictureAreaAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->window()->windowTitle() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* NewPictureAreaAccessible(ClientScroller* area) { return new PictureAreaAccessible(area); }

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
    const QRect outer = Outer();
    move(outer.topLeft());
    resize(outer.size());
    show();
    placement_->PlaceNow();
}

void FormWindow::FitFrameToDesign(QMargins frame)
{
    if (frame.isNull())
        return;
    const QRect outer = Outer();
    resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    placement_->MoveFrameTo(outer.topLeft());
}

QRect FormWindow::Outer() const
{
    return OnScreen(QRect(outerPosition_.X, outerPosition_.Y, outerSize_.Width, outerSize_.Height), this);
}

bool FormWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Paint:
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] {
                LookUpDialogGlyphs();
                if (onFirstFrame)
                    onFirstFrame();
            });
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

void InstallFormWindowAccessible()
{
    RegisterWindowAccessible<FormWindow, QAccessible::Window>();
    RegisterAccessible<ClientScroller, NewPictureAreaAccessible>();
}
