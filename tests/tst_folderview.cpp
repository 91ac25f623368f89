// What the open dialog shows of folders beyond their names: the places a
// user goes to, volumes among them as they are mounted and unmounted, each
// file's type, the list sorted by any column, and the list following the
// folder as files come, go and are renamed.
#include "platform/qt/look/Announcer.h"
#include "platform/qt/opendialog/FileTypes.h"
#include "platform/qt/opendialog/FolderListing.h"
#include "platform/qt/opendialog/FolderModel.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/opendialog/Places.h"
#include "platform/qt/opendialog/SortKeys.h"
#include "tests/TestSupport.h"

#include <QAction>
#include <QCollator>
#include <QCompleter>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utime.h>

using PlaceList = std::vector<Place>;
Q_DECLARE_METATYPE(PlaceList)

namespace {

QTreeView* View(const OpenFileDialog& d) { return d.findChild<QTreeView*>(); }
QListWidget* PlacesList(const OpenFileDialog& d) { return d.findChild<QListWidget*>(); }

QStringList Column(const OpenFileDialog& d, int column)
{
    const QAbstractItemModel* model = View(d)->model();
    QStringList cells;
    for (int r = 0; r < model->rowCount(); ++r)
        cells << model->index(r, column).data().toString();
    return cells;
}

QStringList PlaceNames(const OpenFileDialog& d)
{
    QStringList names;
    for (int i = 0; i < PlacesList(d)->count(); ++i)
        names << PlacesList(d)->item(i)->text();
    return names;
}

QListWidgetItem* PlaceNamed(const OpenFileDialog& d, const QString& name)
{
    const auto found = PlacesList(d)->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void ClickHeader(const OpenFileDialog& d, int column)
{
    QHeaderView* header = View(d)->header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// `count` files in `folder` named by `name` from a number; the size of each,
// in bytes, is its number modulo 7.
void MakeFiles(const QString& folder, int count, const std::function<QByteArray(int)>& name)
{
    const QByteArray bytes = QFile::encodeName(folder);
    for (int i = 0; i < count; ++i) {
        const int fd = open((bytes + '/' + name(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, qPrintable(QString("could not make file %1 in %2").arg(i).arg(folder)));
        QVERIFY(write(fd, "xxxxxxx", size_t(i % 7)) == i % 7);
        close(fd);
    }
}

// The listing's order told independently, a pair at a time: folders first,
// then names as people count them, letter case aside, then code point by
// code point.
bool ListedBefore(const QCollator& collator, const QString& a, bool aFolder, const QString& b, bool bFolder)
{
    if (aFolder != bFolder)
        return aFolder;
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

void SetModified(const QString& path, qint64 seconds)
{
    const utimbuf times{seconds, seconds};
    QVERIFY(utime(QFile::encodeName(path).constData(), &times) == 0);
}

}  // namespace

class FolderViewTest : public QObject {
    Q_OBJECT

private slots:
    void placesAreTheUsersFolders();
    void volumesInTheMountTable_data();
    void volumesInTheMountTable();
    void volumesComeAndGo();
    void placesStayUnderTheKeyboard();
    void typesByNameOnly();
    void typesShowWithTheirRows();
    void whatWouldRunIsAProgram();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void followsTheFolder();
    void manyChangesAtOnce();
    void changesSurviveASort();
    void aLongNameHidesNothing_data();
    void aLongNameHidesNothing();
    void aLargeFolderComesWholeInOrder_data();
    void aLargeFolderComesWholeInOrder();
    void aHugeFolderGivesItsMemoryBack();
};

// A home of our own with XDG user directories in Russian, as the desktop
// makes them: each is a place, named in Qt's words, reached by a click and by
// the keyboard; a folder a file was chosen from comes after them.
void FolderViewTest::placesAreTheUsersFolders()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    Write(home.filePath(".config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
                                                   "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n"
                                                   "XDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n"
                                                   "XDG_MUSIC_DIR=\"$HOME/\"\n");
    for (const char* folder : {"Рабочий стол", "Документы", "Загрузки", "chosen"})
        QVERIFY(QDir(home.path()).mkpath(QString::fromUtf8(folder)));
    Write(home.filePath("chosen/kb.CLP"), "");

    auto dialog = ShownAt(home.path());
    QVERIFY(dialog);
    const QStringList expected{"Home", "Desktop", "Documents", "Download", "/"};
    QCOMPARE(PlaceNames(*dialog).mid(0, expected.size()), expected);
    const QStringList paths{home.path(), home.filePath("Рабочий стол"), home.filePath("Документы"),
                            home.filePath("Загрузки"), "/"};
    // One click on each place shows it.
    for (int i = paths.size() - 1; i >= 0; --i) {
        QListWidget* list = PlacesList(*dialog);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        QTRY_COMPARE(dialog->Folder(), paths[i]);
        QTRY_VERIFY(dialog->Listed());
        QCOMPARE(list->currentRow(), i);
    }
    // And the keyboard: into the list, down to «Documents», Enter.
    PlacesList(*dialog)->setFocus();
    PlacesList(*dialog)->setCurrentRow(0);
    QTest::keyClick(PlacesList(*dialog), Qt::Key_Down);
    QTest::keyClick(PlacesList(*dialog), Qt::Key_Down);
    QTest::keyClick(PlacesList(*dialog), Qt::Key_Return);
    QTRY_COMPARE(dialog->Folder(), paths[2]);

    // A file chosen from a folder makes the folder a place for the next dialog.
    dialog->GoTo(home.filePath("chosen"));
    QTRY_VERIFY(dialog->Listed());
    NameEdit(*dialog)->setText("kb.CLP");
    QTest::keyClick(NameEdit(*dialog), Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    auto next = ShownAt(home.path());
    QVERIFY(next);
    QVERIFY(PlaceNamed(*next, home.filePath("chosen")));
}

void FolderViewTest::volumesInTheMountTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("volumes");
    const QByteArray root = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    QTest::newRow("none") << root << QStringList{};
    QTest::newRow("a stick under /media/USER, a disc under /media, a drive under /run/media/USER")
        << root + "40 22 8:17 / /media/tester/STICK rw - vfat /dev/sdb1 rw\n"
                  "41 22 11:0 / /media/cdrom0 ro - iso9660 /dev/sr0 ro\n"
                  "42 22 8:33 / /run/media/tester/Backup rw - ext4 /dev/sdc1 rw\n"
        << QStringList{"/media/tester/STICK", "/media/cdrom0", "/run/media/tester/Backup"};
    QTest::newRow("a blank in the name, as the table writes it")
        << root + "40 22 8:17 / /media/tester/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
        << QStringList{"/media/tester/MY STICK"};
    QTest::newRow("/media itself, another user's, hidden ones and system mounts are no volumes")
        << root + "40 22 0:50 / /media rw - tmpfs tmpfs rw\n"
                  "41 22 8:33 / /run/media/someone/Backup rw - ext4 /dev/sdc1 rw\n"
                  "42 22 8:17 / /media/tester/.hidden rw - vfat /dev/sdb1 rw\n"
                  "43 22 0:5 / /dev rw - devtmpfs udev rw\n"
                  "44 22 0:60 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        << QStringList{};
}

void FolderViewTest::volumesInTheMountTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, volumes);
    QStringList found;
    for (const Place& p : VolumesIn(table, "tester")) {
        QCOMPARE(p.kind, Place::Volume);
        QCOMPARE(p.name, p.path.section('/', -1));
        found << p.path;
    }
    QCOMPARE(found, volumes);
}

// In a mount namespace of its own (tests/in-mount-namespace.sh), as root: a
// volume mounted while the dialog is up appears among the places, a click
// shows it, and it goes when it is unmounted.
void FolderViewTest::volumesComeAndGo()
{
    if (qEnvironmentVariable("CLIPSDOCS_OWN_MOUNTS") != "1" || geteuid() != 0)
        QSKIP("needs root in a mount namespace of its own (tests/in-mount-namespace.sh)");
    const QString user = qEnvironmentVariable("USER", "root");
    const QString stick = "/media/" + user + "/STICK";
    QVERIFY(QDir().mkpath(stick));
    QTemporaryDir shown;
    auto dialog = ShownAt(shown.path());
    QVERIFY(dialog);
    QVERIFY(!PlaceNamed(*dialog, "STICK"));

    QVERIFY(mount("stick", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=1m") == 0);
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(stick).constData()); });
    Write(stick + "/knowledge.CLP", "");
    QTRY_VERIFY(PlaceNamed(*dialog, "STICK"));
    QListWidget* list = PlacesList(*dialog);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(PlaceNamed(*dialog, "STICK")).center());
    QTRY_COMPARE(dialog->Folder(), stick);
    QTRY_COMPARE(Column(*dialog, FolderModel::NameColumn), QStringList{"knowledge.CLP"});

    dialog->GoTo(shown.path());
    QVERIFY(umount(QFile::encodeName(stick).constData()) == 0);
    QTRY_VERIFY(!PlaceNamed(*dialog, "STICK"));
}

// A mount anywhere on the system tells the dialog the mount table changed;
// the places change only by a volume that came, and under the keyboard the
// current place stays where the user put it, every other row as it was.
void FolderViewTest::placesStayUnderTheKeyboard()
{
    if (qEnvironmentVariable("CLIPSDOCS_OWN_MOUNTS") != "1" || geteuid() != 0)
        QSKIP("needs root in a mount namespace of its own (tests/in-mount-namespace.sh)");
    const QString stick = "/media/" + qEnvironmentVariable("USER", "root") + "/KEPT";
    QTemporaryDir shown, elsewhere;
    QVERIFY(QDir().mkpath(stick));
    auto dialog = ShownAt(shown.path());
    QVERIFY(dialog);
    QListWidget* list = PlacesList(*dialog);
    dialog->activateWindow();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QListWidgetItem* root = PlaceNamed(*dialog, "/");
    QVERIFY(root);
    list->setCurrentItem(root);
    std::vector<QPersistentModelIndex> before;  // lost when the list is made anew
    for (int i = 0; i < list->count(); ++i)
        before.emplace_back(list->model()->index(i, 0));

    // A mount outside the places, then a volume: once the volume shows, the
    // dialog has heard of both.
    QVERIFY(mount("other", QFile::encodeName(elsewhere.path()).constData(), "tmpfs", 0, "size=1m") == 0);
    const auto unmountOther = qScopeGuard([&] { umount(QFile::encodeName(elsewhere.path()).constData()); });
    QVERIFY(mount("kept", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=1m") == 0);
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(stick).constData()); });
    QTRY_VERIFY(PlaceNamed(*dialog, "KEPT"));

    QVERIFY2(list->currentItem() == root,
             qPrintable("expected the root still current, saw " +
                        (list->currentItem() ? list->currentItem()->text() : QStringLiteral("none"))));
    for (const QPersistentModelIndex& row : before)
        QVERIFY2(row.isValid(), qPrintable("expected the places' rows kept, saw the list made anew: «" +
                                           PlaceNames(*dialog).join("», «") + "»"));
    QCOMPARE(list->count(), int(before.size()) + 1);
}

// The Type column is the MIME database's description by name, never by
// what is inside: a text file named .pdf is a PDF document, a PDF without
// an extension unknown.
void FolderViewTest::typesByNameOnly()
{
    QTemporaryDir folder;
    Write(folder.filePath("letter.txt"), "Dear ...");
    Write(folder.filePath("fake.pdf"), "plain text");
    Write(folder.filePath("real-pdf"), "%PDF-1.4\n");
    Write(folder.filePath("backup.tar.gz"), "");
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    const QMimeDatabase db;
    const auto byName = [&](const char* name) {
        return db.mimeTypeForFile(QString::fromUtf8(name), QMimeDatabase::MatchExtension).comment();
    };
    const QStringList expected{db.mimeTypeForName("inode/directory").comment(), byName("backup.tar.gz"),
                               db.mimeTypeForName("application/pdf").comment(), byName("letter.txt"),
                               db.mimeTypeForName("application/octet-stream").comment()};
    QCOMPARE(Column(*dialog, FolderModel::NameColumn),
             (QStringList{"folder", "backup.tar.gz", "fake.pdf", "letter.txt", "real-pdf"}));
    QTRY_COMPARE(Column(*dialog, FolderModel::TypeColumn), expected);
    QCOMPARE(FileTypeOf("fake.pdf", false), expected[2]);
    QVERIFY(expected[2] != expected[4]);
    QCOMPARE(View(*dialog)->model()->headerData(FolderModel::TypeColumn, Qt::Horizontal).toString(), "Type");
}

// A file that opening would run (an execute bit, or a desktop entry) is a
// program in the Type column, whatever its name says: one of two
// «report.pdf» twins that is a script reads apart from the document.
void FolderViewTest::whatWouldRunIsAProgram()
{
    QTemporaryDir folder;
    Write(folder.filePath("a-report.pdf"), "%PDF-1.4\n");
    Write(folder.filePath("b-report.pdf"), "#!/bin/sh\nrm -rf ~\n", QFile::ReadOwner | QFile::ExeOwner);
    Write(folder.filePath("c-launcher.desktop"), "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    const QMimeDatabase db;
    const QString program = db.mimeTypeForName("application/x-executable").comment();
    const QStringList expected{db.mimeTypeForName("application/pdf").comment(), program, program};
    QCOMPARE(Column(*dialog, FolderModel::NameColumn),
             (QStringList{"a-report.pdf", "b-report.pdf", "c-launcher.desktop"}));
    QTRY_COMPARE(Column(*dialog, FolderModel::TypeColumn), expected);
    QVERIFY(expected[0] != expected[1]);
}

// A type comes from the name alone, on the window's thread, as its row is
// drawn: in a folder of 20,000 names the rows show theirs with no change
// told afterwards (one told for every row made the view walk all of them),
// and a row that comes above the others shows its own at once, while those
// it moved down keep theirs.
void FolderViewTest::typesShowWithTheirRows()
{
    QTemporaryDir folder;
    for (int i = 0; i < 20000; ++i)
        Write(folder.filePath(QString::asprintf("name-%05d.txt", i)), "");
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    const QAbstractItemModel* model = View(*dialog)->model();
    // The sizes and dates of a folder this large come after its names.
    QTRY_VERIFY(model->rowCount() == 20000 &&
                !model->index(19999, FolderModel::ModifiedColumn).data().toString().isEmpty());
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    const QString text = FileTypeOf("name.txt", false), pdf = FileTypeOf("a.pdf", false);
    const auto type = [&](int row) { return model->index(row, FolderModel::TypeColumn).data().toString(); };
    QCOMPARE(type(0), text);
    Write(folder.filePath("a.pdf"), "");
    QTRY_COMPARE(model->index(0, FolderModel::NameColumn).data().toString(), "a.pdf");
    QCOMPARE(type(0), pdf);
    QCOMPARE(type(1), text);
    QVERIFY(QFile::remove(folder.filePath("a.pdf")));
    QTRY_COMPARE(model->index(0, FolderModel::NameColumn).data().toString(), "name-00000.txt");
    QCOMPARE(type(0), text);
    QVERIFY2(changed.isEmpty(), qPrintable(QString("%1 changes told").arg(changed.size())));
}

void FolderViewTest::sortsByEachColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<bool>("byMenu");  // the list's menu, as from the keyboard, else the header clicked
    // Folders first both ways; names break ties, in the order people count.
    const struct {
        const char* name;
        int column;
        QStringList ascending;
    } cases[] = {
        {"name", FolderModel::NameColumn, {"Box", "crate", "a9.txt", "a10.txt", "b.pdf", "c.txt", "Z.CLP"}},
        {"size", FolderModel::SizeColumn, {"Box", "crate", "Z.CLP", "b.pdf", "c.txt", "a9.txt", "a10.txt"}},
        // "PDF document", "plain text document", "unknown"
        {"type", FolderModel::TypeColumn, {"Box", "crate", "b.pdf", "a9.txt", "a10.txt", "c.txt", "Z.CLP"}},
        {"date", FolderModel::ModifiedColumn, {"crate", "Box", "c.txt", "a9.txt", "Z.CLP", "b.pdf", "a10.txt"}},
    };
    for (const auto& c : cases)
        for (const bool byMenu : {false, true})
            QTest::addRow("%s %s", c.name, byMenu ? "menu" : "click") << c.column << c.ascending << byMenu;
}

void FolderViewTest::sortsByEachColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(bool, byMenu);
    QTemporaryDir folder;
    // name, size, modified (seconds)
    const struct {
        const char* name;
        int size;
        qint64 modified;
    } files[] = {{"a9.txt", 300, 3000},
                 {"a10.txt", 300, 5000},
                 {"b.pdf", 200, 4000},
                 {"c.txt", 200, 1000},
                 {"Z.CLP", 100, 3500}};
    for (const auto& f : files) {
        Write(folder.filePath(f.name), QByteArray(f.size, 'x'));
        SetModified(folder.filePath(f.name), f.modified);
    }
    QVERIFY(QDir(folder.path()).mkdir("crate") && QDir(folder.path()).mkdir("Box"));
    SetModified(folder.filePath("crate"), 100);
    SetModified(folder.filePath("Box"), 200);
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    QHeaderView* header = View(*dialog)->header();
    const QString columnName = header->model()->headerData(column, Qt::Horizontal).toString();
    const auto sortBy = [&] {
        if (!byMenu) {
            ClickHeader(*dialog, column);
            return;
        }
        for (QAction* action : View(*dialog)->actions())
            if (action->isCheckable() && action->text().endsWith(columnName))
                return action->trigger();
        QFAIL(qPrintable("no command in the list's menu sorts by " + columnName));
    };
    // Once the rows are in the new order, readers are told it.
    const auto told = [&] { QTRY_COMPARE(LastAnnounced(dialog.get()), OrderSaid(header)); };
    // Sorted up by name to begin with; a click on another column sorts up
    // by it, a click on the sorted one turns it round.
    if (column != FolderModel::NameColumn) {
        sortBy();
        told();
    }
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTRY_COMPARE(Column(*dialog, FolderModel::NameColumn), ascending);
    sortBy();
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    told();
    QStringList descending = ascending.mid(2);
    std::reverse(descending.begin(), descending.end());
    descending = QStringList{ascending[1], ascending[0]} + descending;
    QTRY_COMPARE(Column(*dialog, FolderModel::NameColumn), descending);
    // A folder changed under the sort is listed in it.
    Write(folder.filePath("a1.txt"), QByteArray(150, 'x'));
    SetModified(folder.filePath("a1.txt"), 2000);
    QTRY_COMPARE(Column(*dialog, FolderModel::NameColumn).size(), ascending.size() + 1);
    ClickHeader(*dialog, column);
    QTRY_COMPARE(Column(*dialog, FolderModel::NameColumn).mid(0, 2), ascending.mid(0, 2));
}

// Files made, renamed and removed in the folder shown turn up in the list,
// one row at a time: the list is not read again, and the
// row that was current stays current.
void FolderViewTest::followsTheFolder()
{
    QTemporaryDir folder;
    for (int i = 0; i < 20000; ++i)
        Write(folder.filePath(QString::asprintf("name-%05d.txt", i)), "");
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    QTreeView* view = View(*dialog);
    QAbstractItemModel* model = view->model();
    view->setCurrentIndex(model->index(100, 0));
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);

    QElapsedTimer clock;
    clock.start();
    Write(folder.filePath("name-00050a.txt"), "");
    QTRY_VERIFY(Column(*dialog, 0).contains("name-00050a.txt"));
    qInfo("a new file turned up in the list after %lld ms", clock.elapsed());
    QCOMPARE(Column(*dialog, 0).indexOf("name-00050a.txt"), 51);
    QCOMPARE(view->currentIndex().data().toString(), "name-00100.txt");  // the same row, one further down

    QVERIFY(QFile::rename(folder.filePath("name-00003.txt"), folder.filePath("renamed.txt")));
    QTRY_VERIFY(Column(*dialog, 0).contains("renamed.txt"));
    QVERIFY(!Column(*dialog, 0).contains("name-00003.txt"));
    QCOMPARE(Column(*dialog, 0).last(), "renamed.txt");

    QVERIFY(QFile::remove(folder.filePath("name-00050a.txt")));
    QTRY_VERIFY(!Column(*dialog, 0).contains("name-00050a.txt"));
    QVERIFY(QDir(folder.path()).mkdir("new folder"));
    QTRY_VERIFY(!Column(*dialog, 0).isEmpty() && Column(*dialog, 0).first() == "new folder");
    Write(folder.filePath("name-00010.txt"), "grown");
    QTRY_COMPARE(model->index(Column(*dialog, 0).indexOf("name-00010.txt"), FolderModel::SizeColumn).data(),
                 QLocale().formattedDataSize(5));

    QCOMPARE(resets.count(), 0);
    QCOMPARE(model->rowCount(), 20001);
    QVERIFY(inserted.count() >= 3 && removed.count() >= 2);
    QCOMPARE(view->currentIndex().data().toString(), "name-00100.txt");
    // The name line's completions follow too.
    QCompleter* completer = NameEdit(*dialog)->completer();
    completer->setCompletionPrefix("renam");
    QCOMPARE(completer->currentCompletion(), "renamed.txt");
    completer->setCompletionPrefix("name-00003");
    QCOMPARE(completer->completionCount(), 0);
}

// A burst of more changes than are worth sending one by one comes as the
// folder read again, and the list is right after it.
void FolderViewTest::manyChangesAtOnce()
{
    QTemporaryDir folder;
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    for (int i = 0; i < 2000; ++i)
        Write(folder.filePath(QString::asprintf("burst-%04d", i)), "");
    QTRY_COMPARE(View(*dialog)->model()->rowCount(), 2000);
    QCOMPARE(Column(*dialog, 0).first(), "burst-0000");
    QCOMPARE(Column(*dialog, 0).last(), "burst-1999");
}

QTEST_MAIN(FolderViewTest)
// A file made just as the list is sorted anew shows: the changes gathered
// while the sort waits to be taken are kept for it. The folder's thread is
// held as it is about to send the file's coming, the sort is asked for then,
// and the file is in the sorted list, in its place before one made after.
void FolderViewTest::changesSurviveASort()
{
    QTemporaryDir folder;
    std::vector<FolderEntry> shown;
    int listings = 0;  // whole ones: the first reading, then each sort
    FolderListing listing([&](FolderContents c) {
        if (!c.changesOnly) {
            shown = std::move(c.entries);
            ++listings;
            return;
        }
        for (const FolderEdit& e : c.edits)
            if (e.kind == FolderEdit::Insert)
                shown.insert(shown.begin() + e.row, e.entry);
            else if (e.kind == FolderEdit::Remove)
                shown.erase(shown.begin() + e.row);
            else
                shown[size_t(e.row)] = e.entry;
    });
    const auto names = [&] {
        QStringList list;
        for (const FolderEntry& e : shown)
            list << e.name;
        return list;
    };
    // Shared with the folder's thread, which may outlive this test.
    struct Latch {
        QSemaphore held, letGo;
        std::atomic<bool> first = true;
    };
    const auto latch = std::make_shared<Latch>();
    listing.HoldBeforeSendingChanges([latch] {
        if (latch->first.exchange(false)) {
            latch->held.release();
            latch->letGo.acquire();
        }
    });
    const auto letGo = qScopeGuard([&] { latch->letGo.release(); });

    FolderSort sort;
    listing.Request(folder.path(), false, sort);
    QTRY_COMPARE_WITH_TIMEOUT(listings, 1, 30000);
    Write(folder.filePath("made.txt"), "");
    QVERIFY2(latch->held.tryAcquire(1, 30000), "the folder's thread never came to send the file's coming");
    sort.descending = true;
    listing.Request(folder.path(), false, sort, false);
    latch->letGo.release();
    QTRY_COMPARE_WITH_TIMEOUT(listings, 2, 30000);
    Write(folder.filePath("later.txt"), "");
    QTRY_VERIFY_WITH_TIMEOUT(names().contains("later.txt"), 30000);
    QCOMPARE(names().join(", "), QStringLiteral("made.txt, later.txt"));
}

void FolderViewTest::aLongNameHidesNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the long name chosen last") << QString(120, u'ш') + ".txt";
    QTest::newRow("a short name chosen last") << "a.txt";
    QTest::newRow("nothing chosen") << QString();
}

// A folder with one name far wider than the screen opens at the list's
// start: headers, the current row and the other columns in view, the
// sideways scroll at its left end.
void FolderViewTest::aLongNameHidesNothing()
{
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    const QString longName = QString(120, u'ш') + ".txt";
    for (const QString& name : {QString("a.txt"), longName, QString("b.txt")})
        Write(folder.filePath(name), "");
    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    if (chosen.isEmpty())
        dialog->GoTo(folder.path());
    else
        dialog->SelectFile(folder.filePath(chosen));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kHangMs));
    QVERIFY(QTest::qWaitFor([&] { return dialog->Listed(); }, kHangMs));
    QTest::qWait(100);  // whatever the view does once the rows are in
    auto* view = dialog->findChild<QTreeView*>();
    const QScrollBar* sideways = view->horizontalScrollBar();
    QVERIFY2(sideways->value() == sideways->minimum(),
             qPrintable(QString("expected the list at its left end (%1), saw it scrolled to %2 of %3")
                            .arg(sideways->minimum())
                            .arg(sideways->value())
                            .arg(sideways->maximum())));
    QVERIFY2(view->header()->sectionViewportPosition(FolderModel::NameColumn) == 0,
             qPrintable(QString("expected the name header at the left, saw it at %1")
                            .arg(view->header()->sectionViewportPosition(FolderModel::NameColumn))));
    if (view->currentIndex().isValid()) {
        const QRect row = view->visualRect(view->currentIndex());
        QVERIFY2(view->viewport()->rect().contains(row.topLeft()),
                 qPrintable(QString("expected the current row's start in view, saw it at %1,%2 in %3x%4")
                                .arg(row.x())
                                .arg(row.y())
                                .arg(view->viewport()->width())
                                .arg(view->viewport()->height())));
    }
}

// A folder of many names shows its first rows before the rest are sorted:
// yet every name comes, each once, in the order of the whole listing (numbers
// as numbers, letter case aside, folders first even when there are more of
// them than a screen), with its size; the rows shown first never move, and
// the file chosen last, far down among the rest, is the current row.
void FolderViewTest::aLargeFolderComesWholeInOrder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::newRow("20000 files") << 20000 << 3;
    QTest::newRow("folders beyond the first screen") << 8000 << 1500;
    QTest::newRow("a small one, whole") << 300 << 2;
}

void FolderViewTest::aLargeFolderComesWholeInOrder()
{
    QFETCH(int, files);
    QFETCH(int, folders);
    QTemporaryDir folder;
    // Mixed case, numbers of several lengths, accents and Cyrillic.
    const QStringList stems{"report", "Report", "отчёт", "Éclair", "eclair", "z", "10", "a_b", "a-b"};
    MakeFiles(folder.path(), files,
              [&](int i) { return (stems[i % stems.size()] + QString::number(i / stems.size()) + ".txt").toUtf8(); });
    for (int i = 0; i < folders; ++i)
        QVERIFY(QDir(folder.path()).mkdir(QString("Box %1").arg(i)));
    const int last = files - 2;  // the one chosen last, far down the list
    const QString chosen = stems[last % stems.size()] + QString::number(last / stems.size()) + ".txt";

    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    dialog->SelectFile(folder.filePath(chosen));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kHangMs));
    QTRY_VERIFY(dialog->Listed());
    QTreeView* view = View(*dialog);
    const QAbstractItemModel* model = view->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    const QStringList firstShown = Column(*dialog, FolderModel::NameColumn);
    QTRY_COMPARE(model->rowCount(), files + folders);
    QTRY_COMPARE(view->currentIndex().data().toString(), chosen);
    QTRY_VERIFY2(!model->index(files + folders - 1, FolderModel::ModifiedColumn).data().toString().isEmpty(),
                 "the last row never got its date");

    const QStringList names = Column(*dialog, FolderModel::NameColumn);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(names.mid(0, firstShown.size()), firstShown);
    QStringList onDisk = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QStringList sortedNames = names;
    onDisk.sort();
    sortedNames.sort();
    QCOMPARE(sortedNames, onDisk);
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int row = 1; row < names.size(); ++row)
        QVERIFY2(ListedBefore(collator, names[row - 1], row - 1 < folders, names[row], row < folders),
                 qPrintable(QString("expected the listing's order, saw «%1» listed before «%2» (rows %3 and %4)")
                                .arg(names[row - 1], names[row])
                                .arg(row - 1)
                                .arg(row)));
    for (int row = folders; row < names.size(); row += 97) {
        const qint64 size = QFileInfo(folder.filePath(names[row])).size();
        const QString shown = model->index(row, FolderModel::SizeColumn).data().toString();
        QVERIFY2(
            shown.startsWith(QString::number(size) + u' '),
            qPrintable(
                QString("expected «%1» to show its size, %2 bytes; saw «%3»").arg(names[row]).arg(size).arg(shown)));
    }
}

// A folder of 200,000 names shown, then the dialog closed: the memory its
// listing took goes back, to within 20 MiB of what the program had before.
void FolderViewTest::aHugeFolderGivesItsMemoryBack()
{
    QTemporaryDir small, huge;
    MakeFiles(huge.path(), 200000, [](int i) { return "document-" + QByteArray::number(i) + ".txt"; });
    // Opened once first, so that what any first opening loads for good (the
    // types, the icons, the fonts) is in the measure from before.
    auto dialog = ShownAt(small.path());
    QVERIFY(dialog);
    dialog->hide();
    QTest::qWait(200);
    malloc_trim(0);
    const long before = ResidentKiB();
    dialog->GoTo(huge.path());
    dialog->show();
    QTRY_VERIFY(dialog->Listed());
    const QAbstractItemModel* model = View(*dialog)->model();
    QTRY_COMPARE(model->rowCount(), 200000);
    QTRY_VERIFY(!model->index(199999, FolderModel::ModifiedColumn).data().toString().isEmpty());
    const long shown = ResidentKiB();
    dialog->hide();
    constexpr long kBoundKiB = 20 * 1024;
    QTRY_VERIFY2(ResidentKiB() - before < kBoundKiB,
                 qPrintable(QString("expected the resident memory back within 20 MiB of the %1 KiB before the "
                                    "folder was shown; saw %2 KiB while shown and %3 KiB after the dialog closed")
                                .arg(before)
                                .arg(shown)
                                .arg(ResidentKiB())));
}

#include "tst_folderview.moc"
