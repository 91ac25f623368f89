#include "platform/qt/messages/ShellMessageBox.h"

#include "platform/qt/window/FormWindow.h"

#include <QMessageBox>

void ShowShellMessage(HWND owner, const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, WindowFromHandle(owner));
    // File names are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
