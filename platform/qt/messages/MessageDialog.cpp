#include "platform/qt/messages/MessageDialog.h"

#include "platform/qt/look/Accessibility.h"
#include "platform/qt/messages/MessageCopy.h"
#include "platform/qt/window/FramePlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

const QString kButtonCaption = QStringLiteral("OK");

// Line breaks in the texts are CR LF; the label wants bare LF.
QString DisplayText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// The active window's screen comes first, so the message opens where the user is working; with no
// active window the fallback widget's own screen serves, then the primary one.
QScreen* ScreenOfActiveWindow(const QWidget* fallback)
{
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen())
            return screen;
    return fallback->screen() ? fallback->screen() : QGuiApplication::primaryScreen();
}

// The width of the widest line, but no wider than half the screen: longer
// lines wrap at blanks. Measured in fractions of a pixel and rounded up, as
// the label lays its lines out: a line the block holds then never wraps.
int TextBlockWidth(const QLabel* label, const QString& text, const QScreen* screen)
{
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return std::min(static_cast<int>(std::ceil(widest)) + 1, screen->geometry().width() / 2);
}

}  // namespace

MessageDialog::MessageDialog(const QString& caption, const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      caption_(caption), text_(text), label_(new QLabel(this)),
      placement_(new FramePlacement(this, [this](QMargins frame) { CentreOnScreen(frame); }))
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    // Before it has a text, which a reader may ask for at once.
    MakeReadableText(label_);
    const QString shown = DisplayText(text);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(shown);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(true);
    label_->setFixedWidth(TextBlockWidth(label_, shown, ScreenOfActiveWindow(this)));
    label_->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* ok = new QPushButton(kButtonCaption, this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Holds the dialog to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    layout->setContentsMargins(margin * 2, margin * 2, margin * 2, margin);
    layout->setSpacing(margin * 2);
    layout->addWidget(label_);
    layout->addLayout(buttons);
    ok->setFocus();
}

QString MessageDialog::ClipboardText() const { return MessageClipboardText(caption_, text_, kButtonCaption); }

void MessageDialog::keyPressEvent(QKeyEvent* event)
{
    if (IsCopyKey(event)) {
        CopyMessage(this, caption_, ClipboardText());
        return;
    }
    QDialog::keyPressEvent(event);
}

// Showing a dialog that is already visible does not place it again, so it stays where the user has
// moved it.
void MessageDialog::setVisible(bool visible)
{
    // Placed before it is mapped, so that it opens where it belongs.
    if (visible && !isVisible())
        placement_->PlaceNow();
    QDialog::setVisible(visible);
}

void MessageDialog::CentreOnScreen(QMargins frame)
{
    const QRect area = ScreenOfActiveWindow(this)->availableGeometry();
    adjustSize();
    FitHeight(area.height() - frame.top() - frame.bottom());
    const QSize outer = size().grownBy(frame);
    const QPoint topLeft(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + std::max(0, (area.height() - outer.height()) / 2));
    placement_->MoveFrameTo(topLeft);
}

// A text taller than the screen scrolls inside the dialog, so that its
// caption and OK stay on the screen; the text itself is unchanged.
void MessageDialog::FitHeight(int room)
{
    const int excess = height() - room;
    if (excess <= 0)
        return;
    if (!scroll_) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setWidgetResizable(true);
        const int textHeight = label_->heightForWidth(label_->width());
        const QSize shown(label_->width() + scroll_->verticalScrollBar()->sizeHint().width(), textHeight);
        // The layout hands back the item that held the text: ours to delete.
        delete layout()->replaceWidget(label_, scroll_);
        scroll_->setWidget(label_);
        scroll_->setFixedSize(shown);
    }
    scroll_->setFixedHeight(std::max(scroll_->height() - excess, 0));
    adjustSize();
}

// Qt's message box keeps its own interface, which reads out its message.
void InstallMessageDialogAccessible() { RegisterWindowAccessible<MessageDialog, QAccessible::Dialog>(); }
