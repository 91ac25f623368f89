// The open dialog's listing beside a share that stops answering (the tests'
// own FUSE file system, HangingShare.h): no folder waits for it, nothing
// waits for it to go, and what it cannot tell shows as not known.

#include "HangingShare.h"
#include "platform/qt/opendialog/FolderListing.h"
#include "platform/qt/opendialog/FolderModel.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "tests/TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <QProcess>

#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// How many inotify instances this process holds: one for each folder watched.
int InotifyInstances()
{
    int count = 0;
    for (QDirIterator fds("/proc/self/fd", QDir::Files | QDir::System); fds.hasNext();)
        count += QFile::symLinkTarget(fds.next()).endsWith("inotify") ? 1 : 0;
    return count;
}

}  // namespace

class HangsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void anotherFolderIsListedMeanwhile();
    void goesWithoutWaiting();
    void unknownSizeAndDateShowNone();
    void watchesOnlyWhileShown();
    void aStickThatHangs();
    void outOfMemoryIsTold();

private:
    std::unique_ptr<HangingShare> share_;
};

void HangsTest::init()
{
    if (QByteArray(QTest::currentTestFunction()) == "outOfMemoryIsTold")
        return;
    share_ = std::make_unique<HangingShare>();
    if (!share_->Mounted())
        QSKIP("no FUSE file system can be mounted here (needs root and /dev/fuse)");
}

// A folder asked for while the one before it hangs in its file system is
// listed all the same, at once.
void HangsTest::anotherFolderIsListedMeanwhile()
{
    QTemporaryDir other;
    Write(other.filePath("here.txt"), "");
    QStringList received;
    FolderListing listing([&](FolderContents c) {
        received << c.folder + ":" + (c.entries.empty() ? QString() : c.entries.front().name);
    });
    share_->Hang(30, "getattr,readdir");
    listing.Request(share_->Share(), false);
    QTest::qWait(500);  // well inside the hang
    QElapsedTimer clock;
    clock.start();
    listing.Request(other.path(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 20000);
    QCOMPARE(received, QStringList{other.path() + ":here.txt"});
    qInfo("the other folder listed after %lld ms", clock.elapsed());
}

// A listing whose folder hangs goes at once: the reading is left to end
// when the file system lets it.
void HangsTest::goesWithoutWaiting()
{
    share_->Hang(30, "getattr,readdir");
    auto listing = std::make_unique<FolderListing>([](FolderContents) {});
    listing->Request(share_->Share(), false);
    QTest::qWait(500);
    QElapsedTimer clock;
    clock.start();
    listing.reset();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString("the listing took %1 ms to go").arg(clock.elapsed())));
}

// An entry the file system lists but will not describe shows neither size
// nor date: not "0 bytes" of 1970.
void HangsTest::unknownSizeAndDateShowNone()
{
    auto dialog = ShownAt(share_->Share());
    QVERIFY(dialog);
    const QAbstractItemModel* model = dialog->findChild<QTreeView*>()->model();
    const auto cell = [&](const QString& name, int column) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, FolderModel::NameColumn).data().toString() == name)
                return model->index(row, column).data().toString();
        return QString("(no row %1)").arg(name);
    };
    QCOMPARE(cell("broken", FolderModel::SizeColumn), QString());
    QCOMPARE(cell("broken", FolderModel::ModifiedColumn), QString());
    QVERIFY(!cell("doc.txt", FolderModel::SizeColumn).isEmpty());
    QVERIFY(!cell("doc.txt", FolderModel::ModifiedColumn).isEmpty());
}

// Hidden, the dialog watches no folder, which may keep changing for as long
// as the program runs; shown again, it reads the folder anew.
void HangsTest::watchesOnlyWhileShown()
{
    QTemporaryDir folder;
    const int before = InotifyInstances();
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    QCOMPARE(InotifyInstances(), before + 1);
    dialog->hide();
    QTRY_COMPARE(InotifyInstances(), before);
    Write(folder.filePath("made-while-hidden.txt"), "");
    QTest::qWait(300);
    QCOMPARE(dialog->findChild<QTreeView*>()->model()->rowCount(), 0);
    dialog->Refresh();
    dialog->show();
    QTRY_COMPARE(dialog->findChild<QTreeView*>()->model()->rowCount(), 1);
    QCOMPARE(InotifyInstances(), before + 1);
}

// A stick under /media that hangs holds the window up neither when it is
// mounted nor when another volume comes later: each volume's file system is
// asked away from the window whether the user may enter it.
void HangsTest::aStickThatHangs()
{
    if (qEnvironmentVariable("CLIPSDOCS_OWN_MOUNTS") != "1")
        QSKIP("needs a mount namespace of its own (tests/in-mount-namespace.sh)");
    const QString media = "/media/" + qEnvironmentVariable("USER", "root");
    HangingShare stick(media + "/STUCK");
    QVERIFY(stick.Mounted());
    QTemporaryDir shown;
    auto dialog = ShownAt(shown.path());
    QVERIFY(dialog);
    QListWidget* places = dialog->findChild<QListWidget*>();
    const auto named = [&](const QString& name) { return !places->findItems(name, Qt::MatchExactly).isEmpty(); };
    QTRY_VERIFY(named("STUCK"));

    // The longest time the window's thread went without handling its events.
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    qint64 longest = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    tick.start(50);
    stick.Hang(30, "getattr,access", true);
    const QString usb = media + "/USB";
    QVERIFY(QDir().mkpath(usb));
    QVERIFY(mount("usb", QFile::encodeName(usb).constData(), "tmpfs", 0, "size=1m") == 0);
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(usb).constData()); });
    QTRY_VERIFY_WITH_TIMEOUT(named("USB"), 20000);
    QTest::qWait(1000);
    QVERIFY2(longest < 2000, qPrintable(QString("the window's thread stopped for %1 ms").arg(longest)));
    // The stick that stopped answering keeps the row it had: the places
    // change by the volumes that came or went, and are not asked again.
    QVERIFY(named("STUCK"));
    qInfo("the other volume showed after %lld ms; the longest stop %lld ms", clock.elapsed(), longest);
}

// A folder of 200,000 names listed with the address space limited to a
// little more than the program uses: the listing runs out of memory, and
// tells so (ENOMEM), instead of the program aborting.
void HangsTest::outOfMemoryIsTold()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer ends a program that runs out of memory itself");
#endif
    QTemporaryDir folder(QDir("/dev/shm").exists() ? "/dev/shm/tst_hangs-XXXXXX"
                                                   : QDir::tempPath() + "/tst_hangs-XXXXXX");
    const QByteArray path = QFile::encodeName(folder.path());
    for (int i = 0; i < 200000; ++i) {
        const QByteArray name = path + "/a-name-long-enough-to-take-room-" + QByteArray::number(i);
        const int fd = open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        close(fd);
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--list-within", folder.path(), "48"});
    QVERIFY(child.waitForFinished(60000));
    const QString told = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QString("the lister ended with %1; it said: %2 %3")
                            .arg(child.exitCode())
                            .arg(told, QString::fromUtf8(child.readAllStandardError()))));
    QCOMPARE(told, QString("error=%1").arg(ENOMEM));
}

namespace {

// This process's address space, in bytes.
rlim_t AddressSpace()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    return 0;
}

// `--list-within FOLDER MIB`: lists FOLDER with the address space limited to
// MIB more than this process takes now, and prints what the listing told.
int ListWithin(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const rlim_t limit = AddressSpace() + rlim_t(atoi(argv[3])) * 1024 * 1024;
    const rlimit within{limit, limit};
    setrlimit(RLIMIT_AS, &within);
    FolderListing listing([&](FolderContents c) {
        printf("error=%d\n", c.error);
        fflush(stdout);
        app.quit();
    });
    listing.Request(QString::fromLocal8Bit(argv[2]), false);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "--list-within") == 0)
        return ListWithin(argc, argv);
    QApplication app(argc, argv);
    HangsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hangs.moc"
