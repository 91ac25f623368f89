#include "platform/qt/messages/ShellMessageBox.h"

#include "platform/qt/messages/MessageCopy.h"
#include "platform/qt/window/FormWindow.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

namespace {

// A text taller than half the screen (a path of thousands of bytes, say)
// scrolls inside the box, so that the box and its OK button stay on the
// screen.
void KeepOnScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const int width = std::min(area.width() / 2, 500), room = area.height() / 2;
    label->setWordWrap(true);
    if (label->heightForWidth(width) <= room)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(width, room);
    grid->addWidget(scroll, row, column, rows, columns);
}

// Qt's message box copies nothing here: Ctrl+C copies it whole, as the
// reference dialogs do.
class CopyingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!IsCopyKey(event))
            return QMessageBox::keyPressEvent(event);
        const QAbstractButton* ok = button(QMessageBox::Ok);
        CopyMessage(this, windowTitle(), MessageClipboardText(windowTitle(), text(), ok ? ok->text() : QString()));
    }
};

}  // namespace

void ShowShellMessage(HWND owner, const std::string& caption, const std::string& text)
{
    CopyingMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                          QMessageBox::Ok, WindowFromHandle(owner));
    // File names are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    KeepOnScreen(box);
    box.exec();
}
