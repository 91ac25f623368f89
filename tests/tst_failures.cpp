// What the file system says is what the user reads: a share that fails
// (the tests' own FUSE file system, HangingShare.h, told which calls fail
// with which errno), files that are no regular files, GIO that cannot be
// loaded, and a terminal's watcher that ends unheard. Each failure is told
// with its stage and the system's own words, and nothing is started.

#include "HangingShare.h"
#include "platform/qt/opendialog/FolderListing.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/open/OpenFile.h"
#include "platform/shell/terminal/TerminalSpawn.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <future>
#include <glib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Set in the child that plays a system where GIO cannot be loaded.
bool refuseGio = false;

std::string Bytes(const QString& s) { return QFile::encodeName(s).toStdString(); }

QString Reason(int error) { return QString::fromStdString(SystemReason(error)); }

// What opening `path` came to: its message, or why it is not a failure.
QString Outcome(const std::string& path)
{
    const std::atomic<bool> givenUp = false;
    const Opening opened = OpenFile(path, nullptr, nullptr, givenUp);
    if (opened.code == Opening::Done)
        return opened.inTerminal ? "started in a terminal" : "opened";
    // UTF-8 whatever the locale's encoding (KOI8-R's strerror is not).
    if (!g_utf8_validate(opened.message.data(), gssize(opened.message.size()), nullptr))
        return "not UTF-8: " + QByteArray::fromStdString(opened.message).toHex(' ');
    return QString::fromStdString(opened.message);
}

}  // namespace

// The shell's dlopen, in this program: refuses GIO where told to, as a
// system without the library does.
extern "C" void* dlopen(const char* file, int flags)
{
    using Real = void* (*)(const char*, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlopen"));
    if (refuseGio && file && std::strstr(file, "libgio"))
        return nullptr;
    return real(file, flags);
}

class FailuresTest : public QObject {
    Q_OBJECT

private slots:
    void failingShare_data();
    void failingShare();
    void folderThatCannotBeRead();
    void notRegularFiles_data();
    void notRegularFiles();
    void gioThatCannotBeLoaded();
    void watcherThatEndsUnheard();
};

void FailuresTest::failingShare_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saying");
    QTest::newRow("a program whose reads fail") << EIO << "read"
                                                << "prog"
                                                << "Не удаётся прочитать";
    QTest::newRow("a document whose reads fail") << EIO << "read"
                                                 << "doc.txt"
                                                 << "Не удаётся прочитать";
    QTest::newRow("a program that cannot be opened") << ESTALE << "open"
                                                     << "prog"
                                                     << "Не удаётся прочитать";
    QTest::newRow("a file whose share went away") << ENOTCONN << "getattr"
                                                  << "doc.txt"
                                                  << "Не удаётся получить сведения о файле";
    QTest::newRow("a program that cannot be looked at") << EIO << "getattr"
                                                        << "prog"
                                                        << "Не удаётся получить сведения о файле";
}

// Each failure is told by its stage and the system's words for its errno,
// and neither a program nor a document's application starts.
void FailuresTest::failingShare()
{
    QFETCH(int, error);
    QFETCH(QString, ops);
    QFETCH(QString, name);
    QFETCH(QString, saying);
    HangingShare share;
    if (!share.Mounted())
        QSKIP("no FUSE file system can be mounted here (needs root and /dev/fuse)");
    share.Fail(error, ops.toUtf8().constData(), name.toUtf8().constData());
    const QString told = Outcome(Bytes(share.Share() + "/" + name));
    const QString expected = saying + " «\u2068";
    QVERIFY2(told.startsWith(expected) && told.contains(name) && told.endsWith(": " + Reason(error) + "."),
             qPrintable(QString("expected «%1… %2: %3.», saw «%4»").arg(expected, name, Reason(error), told)));
    // Under a Russian locale the system's words are Russian.
    if (qgetenv("LC_ALL").startsWith("ru_RU"))
        QVERIFY2(Reason(error).contains(QRegularExpression("[а-яА-Я]")),
                 qPrintable("expected the system's words in Russian, saw «" + Reason(error) + "»"));
}

// A folder whose reading fails says why, as a deleted one does.
void FailuresTest::folderThatCannotBeRead()
{
    HangingShare share;
    if (!share.Mounted())
        QSKIP("no FUSE file system can be mounted here (needs root and /dev/fuse)");
    share.Fail(EIO, "readdir", "share");
    int told = -1;
    FolderListing listing([&](FolderContents c) { told = c.error; });
    listing.Request(share.Share(), false);
    QTRY_VERIFY_WITH_TIMEOUT(told != -1, 20000);
    QVERIFY2(
        told == EIO,
        qPrintable(
            QString("expected the listing to tell EIO (%1), it told %2 (%3)").arg(EIO).arg(told).arg(Reason(told))));
}

void FailuresTest::notRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saying");
    static QTemporaryDir folder;
    const QString fifo = folder.filePath("channel"), socket = folder.filePath("socket");
    mkfifo(QFile::encodeName(fifo).constData(), 0644);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socket).constData(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        qWarning("could not make the socket %s: %s", qPrintable(socket), std::strerror(errno));
    QTest::newRow("a FIFO") << fifo << "именованный канал";
    QTest::newRow("a socket") << socket << "сокет";
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "символьное устройство";
    QTest::newRow("/dev/null") << "/dev/null"
                               << "символьное устройство";
}

// What is not a regular file says what it is, and nothing opens it.
void FailuresTest::notRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, saying);
    const QString told = Outcome(Bytes(path));
    QVERIFY2(told.contains("не обычный файл, а " + saying) && told.contains(QFileInfo(path).fileName()),
             qPrintable(QString("expected «… не обычный файл, а %1 …», saw «%2»").arg(saying, told)));
}

// Without GIO the failure to load it is told, not that the file's type has
// no application: in a child of ours, where the shell's dlopen is refused.
void FailuresTest::gioThatCannotBeLoaded()
{
    QTemporaryDir folder;
    Write(folder.filePath("notes.txt"), "notes\n");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--without-gio", folder.filePath("notes.txt")});
    QVERIFY(child.waitForFinished(60000));
    const QString told = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(told.contains("GIO") && !told.contains("не назначено"),
             qPrintable(QString("expected the failure to load GIO, not «не назначено», told; saw «%1» %2")
                            .arg(told, QString::fromUtf8(child.readAllStandardError()))));
}

// A watcher that ends before it says whether the terminal started is not
// taken for an errno (EAGAIN) it never had: that nothing was heard is told.
// Its terminal's start waits a while in the share (its folder is slow to
// look at), and meanwhile the watcher, this program's grandchild in a
// session of its own, is killed.
void FailuresTest::watcherThatEndsUnheard()
{
    HangingShare share;
    if (!share.Mounted())
        QSKIP("no FUSE file system can be mounted here (needs root and /dev/fuse)");
    share.Hang(5, "getattr");
    const std::string folder = Bytes(share.Share() + "/sub");
    auto started = std::async(std::launch::async, [&] { return SpawnTerminal({"/bin/true"}, folder, -1); });
    // The watcher: a copy of us in a session of its own, the older of the
    // two there once its child, stuck on the way to the terminal, is made.
    pid_t watcher = -1;
    const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
    const bool found = QTest::qWaitFor(
        [&] {
            QList<int> copies;
            for (const QString& pid : QDir("/proc").entryList(QDir::Dirs))
                if (pid.toInt() > 0 && pid.toInt() != getpid() && getsid(pid.toInt()) != getsid(0) &&
                    QFileInfo("/proc/" + pid + "/exe").canonicalFilePath() == self)
                    copies << pid.toInt();
            std::sort(copies.begin(), copies.end());
            watcher = copies.size() >= 2 ? copies.front() : -1;
            return watcher > 0;
        },
        20000);
    QVERIFY2(found, "the watcher was not found");
    QTest::qWait(500);  // its terminal is well inside the wait by now
    kill(watcher, SIGKILL);
    QVERIFY2(started.wait_for(std::chrono::seconds(20)) == std::future_status::ready,
             "SpawnTerminal still waits for the killed watcher");
    const TerminalStart start = started.get();
    if (start.verdict >= 0)
        close(start.verdict);
    QVERIFY2(start.error == 0 && start.lost,
             qPrintable(QString("expected no errno and the watcher lost; saw error %1 (%2), lost %3")
                            .arg(start.error)
                            .arg(Reason(start.error))
                            .arg(start.lost)));
    share.Hang(0, "");
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--without-gio") == 0) {
        refuseGio = true;
        std::printf("%s\n", Outcome(argv[2]).toUtf8().constData());
        return 0;
    }
    QCoreApplication app(argc, argv);
    FailuresTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_failures.moc"
