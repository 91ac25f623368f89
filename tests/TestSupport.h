// Small helpers the QtTest programs share.
#pragma once

#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/window/FormWindow.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

// The main window's menu action for the item named `name` ("Load", "Help"...).
inline QAction* MenuAction(const char* name) { return WindowFromHandle(Form1->Handle())->findChild<QAction*>(name); }

// Closes every modal widget still up when it goes out of scope.
struct CloseModalWidgets {
    ~CloseModalWidgets()
    {
        while (QWidget* left = QApplication::activeModalWidget())
            left->close();
    }
};

// Runs `trigger`, which opens a modal dialog and returns once it is closed;
// meanwhile hands that dialog, once it is up as a `Dialog`, to `answer`, which
// should close it. Whatever is still up after `answer` is closed, so that a
// failed check cannot leave the test waiting for ever. Fails the test when no
// such dialog came, or when one is still up after `trigger` returned.
template <class Dialog, class Answer> void WhileModal(const std::function<void()>& trigger, Answer answer)
{
    bool came = false;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        const CloseModalWidgets closer;
        QTRY_VERIFY(dynamic_cast<Dialog*>(QApplication::activeModalWidget()));
        came = true;
        answer(dynamic_cast<Dialog*>(QApplication::activeModalWidget()));
    });
    inside.start(0);
    trigger();
    inside.stop();
    QVERIFY2(came, "a dialog came up");
    QVERIFY2(!QApplication::activeModalWidget(), "the dialog is gone when the handler returns");
}

// The same for the menu command named `command` ("Help", "Load", ...).
template <class Dialog, class Answer> void WhileModal(const char* command, Answer answer)
{
    WhileModal<Dialog>([command] { MenuAction(command)->trigger(); }, answer);
}

// Writes `content` to `path`, making its folder, with `permissions` if given.
inline void Write(const QString& path, const QByteArray& content, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// The open dialog's name line.
inline QLineEdit* NameEdit(const OpenFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

// An open dialog on screen, showing `folder` once it has been read; null
// when it did not come up or read it.
inline std::unique_ptr<OpenFileDialog> ShownAt(const QString& folder)
{
    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    dialog->GoTo(folder);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()) || !QTest::qWaitFor([&] { return dialog->Listed(); }))
        return nullptr;
    return dialog;
}

// This process's resident memory, in KiB.
inline long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
