// The long run, in a real X server: a thousand openings of each message
// dialog and two hundred confirmed file choices alternating between the two
// commands, each starting a small program. Memory, descriptors and child
// processes must stay where they were, and the window must still answer.
#include "platform/classic/Application.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/window/FormWindow.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int OpenDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

// Our children, living or not yet reaped.
int Children()
{
    std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
    int count = 0;
    for (std::string pid; list >> pid;)
        ++count;
    return count;
}

struct Figures {
    long rss;
    int fds;
    int children;
};

Figures Now() { return {ResidentKiB(), OpenDescriptors(), Children()}; }

void Report(const char* what, const Figures& settled, const Figures& end)
{
    qInfo("%s: resident %+ld KiB after the first 50 cycles, descriptors %d -> %d, children %d -> %d", what,
          end.rss - settled.rss, settled.fds, end.fds, settled.children, end.children);
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory in quarantine
    QVERIFY2(end.rss - settled.rss < 1024, "resident memory grew by a MiB or more");
#endif
    // None more than after the first cycles; fewer is fine, since a worker
    // of a cycle then may still have held its own.
    QVERIFY2(end.fds <= settled.fds,
             qPrintable(QString("descriptors grew from %1 to %2").arg(settled.fds).arg(end.fds)));
    QCOMPARE(end.children, 0);
}

}  // namespace

class LongRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageDialogs();
    void fileChoices();
    void windowStillAnswers();
};

void LongRunTest::initTestCase()
{
    Application->CreateForm(Form1);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WindowFromHandle(Form1->Handle()), kHangMs));
}

void LongRunTest::messageDialogs()
{
    const int cycles = 1000;
    Figures settled{};
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == 50)
            settled = Now();
        for (const char* command : {"Spisok", "Otdel", "Help"})
            WhileModal<QDialog>(command, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    }
    Report("message dialogs", settled, Now());
}

void LongRunTest::fileChoices()
{
    // A small program that notes nothing and ends at once.
    QTemporaryDir folder;
    const QString program = folder.filePath("tool");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/recorder_window", program));
    Figures settled{};
    for (int cycle = 0; cycle < 200; ++cycle) {
        if (cycle == 50)
            settled = Now();
        WhileModal<OpenFileDialog>(cycle % 2 ? "OpenFiles" : "Load", [&](OpenFileDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(program);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(Form1->OpenDialog1->FileName, program.toStdString());
    }
    // The programs end by themselves; none stays our child.
    QTRY_COMPARE(Children(), 0);
    Report("file choices", settled, Now());
}

void LongRunTest::windowStillAnswers()
{
    bool answered = false;
    WhileModal<QDialog>("Help", [&](QDialog* d) {
        answered = true;
        d->reject();
    });
    QVERIFY(answered);
}

int main(int argc, char** argv)
{
    SetQtTestEnvironment();
    // The programs the file choices start end at once.
    setenv("RECORDER_EXIT", "1", 1);
    TApplication application(argc, argv);
    LongRunTest test;
    return ExecTests(&test, argc, argv);
}

#include "tst_longrun.moc"
