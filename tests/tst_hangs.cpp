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
#include <QTemporaryDir>
#include <QTreeView>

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

private:
    std::unique_ptr<HangingShare> share_;
};

void HangsTest::init()
{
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

QTEST_MAIN(HangsTest)
#include "tst_hangs.moc"
