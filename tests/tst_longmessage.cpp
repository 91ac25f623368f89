// The shell's message about a file whose path is 4,096 bytes long, on a
// 1024 x 768 screen (under Xvfb, through the window manager): the box stays
// on the screen, its text scrolls, and OK is within reach.

#include "platform/classic/ShellApi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

class LongMessageTest : public QObject {
    Q_OBJECT

private slots:
    void staysOnTheScreen();
};

void LongMessageTest::staysOnTheScreen()
{
    std::string path;
    while (path.size() < 4096)
        path += "/folder-with-a-long-name";
    path.resize(4096);
    QRect frame, ok, screen;
    bool scrolls = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 20000);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::qWait(500);  // framed and placed by the window manager
        frame = box->frameGeometry();
        QAbstractButton* button = box->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        screen = box->screen()->geometry();
        scrolls = box->findChild<QScrollArea*>() != nullptr;
        const QString artifacts = qEnvironmentVariable("ARTIFACTS", "/tmp");
        box->screen()->grabWindow(0).save(artifacts + "/clipsdocs-long-message.png");
        QTest::keyClick(button, Qt::Key_Space);
    });
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    QVERIFY2(screen.contains(frame), qPrintable(QString("the box at %1,%2 %3x%4 on a %5x%6 screen")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    QVERIFY2(screen.contains(ok), qPrintable(QString("OK at %1,%2").arg(ok.x()).arg(ok.y())));
    QVERIFY(scrolls);
}

QTEST_MAIN(LongMessageTest)
#include "tst_longmessage.moc"
