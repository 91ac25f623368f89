/*
 * Builds the text of a copied message box, recognises the copy key and puts the text on the
 * clipboard.
 */
#include "platform/qt/messages/MessageCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>

QString MessageClipboardText(const QString& caption, const QString& text, const QString& button)
{
    const QString divider = QString(27, '-') + QLatin1String("\r\n");
    // The button loses its mnemonic mark, so "&OK" is written as "OK" and three spaces.
    return divider + caption + QLatin1String("\r\n") + divider + text + QLatin1String("\r\n") + divider +
           QString(button).remove('&') + QLatin1String("   \r\n") + divider;
}

bool IsCopyKey(const QKeyEvent* event)
{
    const bool cKey = event->key() == Qt::Key_C || event->key() == 0x0421;
    // The keypad flag is ignored, but Shift or Alt held with Ctrl makes the comparison fail.
    return cKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void CopyMessage(QWidget* owner, const QString& caption, const QString& text)
{
    QApplication::beep();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // setText reports no failure, so reading the text back is how one is noticed.
    if (clipboard->text() != text)
        QMessageBox::critical(owner, caption, QStringLiteral("Cannot open clipboard"));
}
