// Work on threads nobody waits for (platform/workers/Workers.h) and its
// results on the window's thread (platform/qt/threads/Detached.h): bounded,
// counted while at work, a thread that cannot start told rather than thrown,
// and nothing handed to a receiver once its mailbox is closed.
#include "platform/qt/threads/Detached.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/workers/Workers.h"
#include "tests/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

// A session bus that takes the connection and never says a word: a hung
// bus daemon. Made before any thread starts, so that the environment is set
// before any thread reads it.
QTemporaryDir* silentBusFolder = nullptr;
int silentBus = -1;

void MakeSilentBus()
{
    silentBusFolder = new QTemporaryDir;
    const std::string path = silentBusFolder->filePath("bus").toStdString();
    silentBus = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(silentBus, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(silentBus, 8) != 0)
        std::perror("silent bus");
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
}

// Holds workers at work until released.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::function<void()> Work()
    {
        return [opened = opened] { opened.wait(); };
    }
};

}  // namespace

class WorkersTest : public QObject {
    Q_OBJECT

private slots:
    void countedWhileAtWork();
    void boundedAtTheCap();
    void noThreadIsTold();
    void closedMailboxDeliversNothing();
    void silentBusHoldsNothingUp_data();
    void silentBusHoldsNothingUp();
};

void WorkersTest::countedWhileAtWork()
{
    Gate gate;
    QVERIFY(RunDetached(gate.Work()));
    QCOMPARE(DetachedAtWork(), 1);
    gate.open.set_value();
    QTRY_COMPARE(DetachedAtWork(), 0);
}

// Past the cap a worker is refused, not started, and the count stays true;
// once one ends there is room again.
void WorkersTest::boundedAtTheCap()
{
    Gate gate;
    for (int i = 0; i < kMostWorkersAtWork; ++i)
        QVERIFY2(RunDetached(gate.Work()),
                 qPrintable(QString("worker %1 of %2 refused").arg(i + 1).arg(kMostWorkersAtWork)));
    std::atomic<bool> ran = false;
    const bool started = RunDetached([&ran] { ran = true; });
    QVERIFY2(!started, "expected the worker past the cap refused, saw it started");
    QCOMPARE(DetachedAtWork(), kMostWorkersAtWork);
    gate.open.set_value();
    QTRY_COMPARE(DetachedAtWork(), 0);
    QVERIFY(!ran);
    Gate again;
    QVERIFY(RunDetached(again.Work()));
    again.open.set_value();
    QTRY_COMPARE(DetachedAtWork(), 0);
}

// With no memory for a thread's stack the start fails: told by the return,
// nothing thrown, nothing counted. In a program of its own (this one, run
// with --no-room), whose address space is cut to what it holds.
void WorkersTest::noThreadIsTold()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own thread set-up needs the address space the child
    // takes away, and ends the child before our refusal can be seen.
    QSKIP("AddressSanitizer cannot start a thread in a cut address space");
#endif
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--no-room"});
    QVERIFY(child.waitForFinished(kHangMs));
    const QByteArray said = child.readAllStandardOutput().trimmed();
    QVERIFY2(child.exitCode() == 0 && said == "refused",
             qPrintable(QString("expected a worker with no room for its stack refused and not counted, saw «%1» "
                                "(status %2), standard error: %3")
                            .arg(QString::fromUtf8(said))
                            .arg(child.exitCode())
                            .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
}

// A result that comes after the mailbox was closed (the dialog that asked
// has gone, or given up waiting) is dropped: it never reaches the receiver.
void WorkersTest::closedMailboxDeliversNothing()
{
    QObject receiver;
    const auto mailbox = std::make_shared<Mailbox>(&receiver);
    Gate gate;
    std::atomic<bool> worked = false;
    bool delivered = false;
    QVERIFY(RunAway<int>(
        mailbox,
        [&worked, opened = gate.opened] {
            opened.wait();
            worked = true;
            return 1;
        },
        [&delivered](int) { delivered = true; }));
    mailbox->Close();
    gate.open.set_value();
    QTRY_VERIFY(worked);
    QTRY_COMPARE(DetachedAtWork(), 0);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY2(!delivered, "expected a late result dropped once the mailbox was closed, saw it delivered");
    // And one posted before the close does come.
    Mailbox open(&receiver);
    open.Post([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

void WorkersTest::silentBusHoldsNothingUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    // Followed, as the program does once its window is drawn: nothing of
    // ours waits on the bus, GIO's own thread does.
    QTest::newRow("watched") << "watched"
                             << "none 0 none ended";
    // Asked once, as a program that soon ends does: the worker left asking
    // is counted, and asked again, a second.
    QTest::newRow("asked once") << "once"
                                << "none 1 none ended";
}

// On a session bus that never answers, the screen reader's state is given
// up after a moment, as none, and the program (this one, run with
// --silent-bus HOW) ends in order, through its exit handlers, all the same.
void WorkersTest::silentBusHoldsNothingUp()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--silent-bus", how});
    const bool ended = child.waitForFinished(kHangMs);
    const QString said = QString::fromUtf8(child.readAllStandardOutput().trimmed());
    QVERIFY2(ended && child.exitCode() == 0 && said == expected,
             qPrintable(
                 QString("expected no screen reader twice, the workers at work in between and the end "
                         "reached («%1»), saw «%2» (%3), standard error: %4")
                     .arg(expected, said, ended ? QString("status %1").arg(child.exitCode()) : QString("still running"))
                     .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
}

// --silent-bus HOW: asks twice on a bus that never answers, "watched" or
// "once", prints the answers and how many workers are at work in between,
// and ends through exit(), whose handler says so.
int SilentBus(const char* how)
{
    MakeSilentBus();
    if (std::strcmp(how, "watched") == 0)
        LearnScreenReader();
    const char* first = ScreenReaderRunning() ? "running" : "none";
    const int atWork = DetachedAtWork();
    const char* second = ScreenReaderRunning() ? "running" : "none";
    std::printf("%s %d %s ", first, atWork, second);
    std::atexit([] { std::printf("ended\n"); });
    return 0;
}

// --no-room: one worker started with no room for its stack; prints what came of it.
int NoRoom()
{
    std::FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!status || std::fscanf(status, "%lu", &pages) != 1)
        return 3;
    std::fclose(status);
    const rlim_t held = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (1 << 20);
    const rlimit cut{held, held};
    setrlimit(RLIMIT_AS, &cut);
    const char* said = "thrown";
    try {
        said = RunDetached([] {}) ? "started" : DetachedAtWork() == 0 ? "refused" : "counted";
    } catch (...) {
    }
    std::printf("%s\n", said);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--no-room") == 0)
        return NoRoom();
    if (argc == 3 && std::strcmp(argv[1], "--silent-bus") == 0)
        return SilentBus(argv[2]);
    setenv("QT_LOGGING_TO_CONSOLE", "1", 1);
    setenv("QT_QTESTLIB_RUNNING", "1", 1);
    QApplication app(argc, argv);
    WorkersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workers.moc"
