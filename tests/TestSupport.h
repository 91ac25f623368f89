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
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

// How long a test waits for what it expects before it fails: long enough
// that only a hang reaches it, on a loaded machine too. How fast things
// happen is the benchmark's business.
constexpr int kHangMs = 30000;
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kHangMs)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, kHangMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kHangMs)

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
// must close it. Fails the test when no such dialog came, when the dialog was
// still up after `answer` returned (checked before anything else closes it:
// what is left up is then closed, so that a failed check cannot leave the
// test waiting for ever), or when a modal widget is still up after `trigger`
// returned.
template <class Dialog, class Answer> void WhileModal(const std::function<void()>& trigger, Answer answer)
{
    bool came = false, leftUp = false;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        const CloseModalWidgets closer;
        QTRY_VERIFY(dynamic_cast<Dialog*>(QApplication::activeModalWidget()));
        came = true;
        const QPointer<QWidget> dialog = QApplication::activeModalWidget();
        answer(dynamic_cast<Dialog*>(dialog.data()));
        leftUp = dialog && dialog->isVisible();
    });
    inside.start(0);
    trigger();
    inside.stop();
    if (QTest::currentTestFailed())
        return;  // the answer's own check said what went wrong
    QVERIFY2(came, "a dialog came up");
    QVERIFY2(!leftUp, "the dialog was still up after the answer: the way it tried did not close it");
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
    if (!QTest::qWaitForWindowExposed(dialog.get(), kHangMs) ||
        !QTest::qWaitFor([&] { return dialog->Listed(); }, kHangMs))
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
