// The open dialog: how typed names are read, how folders are listed and in
// what order, where Enter, Backspace and the history keys lead, and that the
// dialog keeps answering while a folder of many thousands of names is read.
#include "platform/qt/look/Announcer.h"
#include "platform/qt/opendialog/FileNames.h"
#include "platform/qt/opendialog/FolderListing.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/opendialog/Sizes.h"
#include "platform/qt/opendialog/SpokenCompletion.h"
#include "tests/TestSupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

class OpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedNames_data();
    void typedNames();
    void listingOrder();
    void listingErrors_data();
    void listingErrors();
    void overtakenRequestIsDropped();
    void enterInTheDialog_data();
    void enterInTheDialog();
    void historyAndSelection();
    void keysInTheList();
    void hiddenFiles();
    void answersWhileAFolderOfManyNamesIsRead();
    void closedWhileReading_data();
    void closedWhileReading();
    void typingAnswersInAFolderOfManyNames();
    void namedForScreenReaders();
    void completionsByEar_data();
    void completionsByEar();
    void sizesInWords_data();
    void sizesInWords();
    void cleanupTestCase();
    void namesSurviveTheRoundTrip();
    void everyByteComesBackAndShowsApart();
    void namesAreBytes_data();
    void namesAreBytes();
    void lookAlikeNamesReadApart_data();
    void lookAlikeNamesReadApart();
    void lookAlikeNamesReadApartInALargeFolder();

private:
    QString Path(const QString& name) const { return root_.filePath(name); }

    QTemporaryDir root_;
    QTemporaryDir many_;
    QTemporaryDir bytes_;  // files named in bytes that are not all UTF-8
    QTemporaryDir links_;  // elsewhere/target.txt, elsewhere/inside/, lnk -> elsewhere/inside
};

namespace {

QStringList Names(const FolderContents& contents)
{
    QStringList names;
    for (const FolderEntry& e : contents.entries)
        names << e.name + (e.isFolder ? "/" : "");
    return names;
}

QStringList Rows(const OpenFileDialog& dialog)
{
    const QAbstractItemModel* model = dialog.findChild<QTreeView*>()->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

QString CurrentRow(const OpenFileDialog& dialog)
{
    return dialog.findChild<QTreeView*>()->currentIndex().data().toString();
}

// The longest the event loop went without turning, from now on: a timer due
// every millisecond notes each gap.
class StallWatch {
public:
    StallWatch()
    {
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
        tick_.start(1);
        clock_.start();
    }
    qint64 Longest() const { return std::max(longest_, clock_.elapsed() - last_); }
    qint64 Elapsed() const { return clock_.elapsed(); }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Under the C locale, whose codeset is ASCII, names are taken as UTF-8, as
// Qt takes all 8-bit text.
bool InUtf8Locale()
{
    const QByteArray codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
}

// The locale's own reading of `bytes`, whole, by iconv.
// Names that are not plain text, and how a UTF-8 locale shows them: bytes
// that are no text, and characters that would not show as themselves, are
// written out, and so is a backslash, so that no two of them look alike.
struct ByteName {
    const char* row;
    const char* bytes;
    const char* shown;
};
const ByteName kByteNames[] = {
    {"Latin-1", "caf\xe9.txt", "caf\\xE9.txt"},
    {"the same written out, with a backslash", "caf\\xE9.txt", "caf\\\\xE9.txt"},
    {"KOI8-R", "\xe4\xcf\xcb.txt", "\\xE4\\xCF\\xCB.txt"},
    {"CP1251", "\xc4\xee\xea.txt", "\\xC4\\xEE\\xEA.txt"},
    {"invalid UTF-8", "\xff\xfe.txt", "\\xFF\\xFE.txt"},
    {"a lone byte", "\xff", "\\xFF"},
    {"the replacement character itself", "caf\xef\xbf\xbd.txt", "caf\uFFFD.txt"},
    {"UTF-8 Cyrillic", "\xd0\x94\xd0\xbe\xd0\xba.txt", "Док.txt"},
    {"right-to-left override hiding a script", "photo\u202Egpj.sh", "photo\\u202Egpj.sh"},
    {"right-to-left override hiding a program", "bill\u202Etxt.bin", "bill\\u202Etxt.bin"},
    {"zero-width space", "zero\u200Bwidth.txt", "zero\\u200Bwidth.txt"},
    {"zero-width space's twin without it", "zerowidth.txt", "zerowidth.txt"},
    {"byte-order mark",
     "a\xEF\xBB\xBF"
     "b",
     "a\\uFEFFb"},
    {"byte-order mark's twin without it", "ab", "ab"},
    {"newline", "line\nbreak.txt", "line\\nbreak.txt"},
    // Twins that would draw alike: the one with what tells them apart has it
    // written out.
    {"Latin report", "report.pdf", "report.pdf"},
    {"its twin with a Cyrillic o", "rep\xd0\xbert.pdf", "rep\\u043Ert.pdf"},
    {"a composed accent", "caf\xc3\xa9.pdf", "caf\u00E9.pdf"},
    {"its decomposed twin", "cafe\xcc\x81.pdf", "cafe\\u0301.pdf"},
    {"a plain blank", "my report.pdf", "my report.pdf"},
    {"its no-break twin", "my\xc2\xa0report.pdf", "my\\u00A0report.pdf"},
};

QString FromLocale(const QByteArray& bytes)
{
    iconv_t convert = iconv_open("UTF-8", nl_langinfo(CODESET));
    QByteArray in = bytes, out(bytes.size() * 4, '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
    iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    return QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft));
}

// What the kernel tells of one of this process's threads.
QByteArray TaskFile(pid_t thread, const char* name)
{
    QFile file(QStringLiteral("/proc/self/task/%1/%2").arg(thread).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The folder reader's thread, found by its name (one dialog at a time here);
// 0 when there is none.
pid_t ReaderThread()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks)
        if (TaskFile(pid_t(task.toInt()), "comm") == "folder-reader")
            return pid_t(task.toInt());
    return 0;
}

// Whether `thread` waits for work (in poll), and how often it has gone to
// sleep so far.
bool WaitsForWork(pid_t thread) { return TaskFile(thread, "wchan").contains("poll"); }
long TimesAsleep(pid_t thread)
{
    for (const QByteArray& line : TaskFile(thread, "status").split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return -1;
}

// Waits, without turning the event loop, until `done` holds.
bool HoldsWithoutEvents(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kHangMs)
            return false;
        usleep(1000);
    }
    return true;
}

}  // namespace

// What readers were told, in order: each focus and each notification shown
// ("focus: fileNameEdit", "told: 3 ..."), while it lives.
class ToldReaders {
public:
    ToldReaders()
    {
        told_ = &lines_;
        QAccessible::setActive(true);
        QAccessible::installUpdateHandler(&Note);
    }
    ~ToldReaders()
    {
        QAccessible::installUpdateHandler(nullptr);
        told_ = nullptr;
    }
    QStringList Since(qsizetype from) const { return lines_.mid(from); }
    qsizetype Count() const { return lines_.size(); }

private:
    static void Note(QAccessibleEvent* event)
    {
        QAccessibleInterface* it = event->accessibleInterface();
        if (!told_ || !it)
            return;
        if (event->type() == QAccessible::Focus && event->child() < 0)
            *told_ << u"focus: "_qs + event->object()->objectName();
        else if (event->type() == QAccessible::ObjectShow && it->role() == QAccessible::Notification)
            *told_ << u"told: "_qs + it->text(QAccessible::Name);
    }
    static QStringList* told_;
    QStringList lines_;
};
QStringList* ToldReaders::told_ = nullptr;

// A key as the keyboard gives it, through the window system: to the
// completion popup's window while it is up, shortcuts tried first.
void Press(QLineEdit* edit, Qt::Key key, char letter = 0)
{
    QWidget* popup = edit->completer()->popup();
    QWindow* to = popup->isVisible() ? popup->windowHandle() : edit->window()->windowHandle();
    QTest::keyClick(to, key, Qt::NoModifier);
    Q_UNUSED(letter);
}

// root/
//   sub/inner.txt   doc.txt ("abc")   File1   file2   file10   b   Alpha/
//   .secret   to-sub -> sub   dangling -> nowhere
void OpenDialogTest::initTestCase()
{
    QVERIFY(root_.isValid() && many_.isValid());
    QVERIFY(QDir(root_.path()).mkpath("sub") && QDir(root_.path()).mkpath("Alpha"));
    for (const char* name : {"sub/inner.txt", "File1", "file2", "file10", "b", ".secret"})
        Write(Path(name), "");
    Write(Path("doc.txt"), "abc");
    QVERIFY(QFile::link(Path("sub"), Path("to-sub")));
    QVERIFY(QFile::link(Path("nowhere"), Path("dangling")));
    for (int i = 0; i < 20000; ++i)
        Write(many_.filePath(QString::asprintf("document-%05d.txt", i)), "");
    qputenv("HOME", QFile::encodeName(Path("sub")));

    QVERIFY(bytes_.isValid() && links_.isValid());
    for (const ByteName& name : kByteNames) {
        const int fd =
            open((QFile::encodeName(bytes_.path()) + "/" + name.bytes).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        close(fd);
    }
    QVERIFY(QDir(links_.path()).mkpath("elsewhere/inside"));
    Write(links_.filePath("elsewhere/target.txt"), "");
    Write(links_.filePath("target.txt"), "");  // what reading ".." as text would give
    QVERIFY(QFile::link(links_.filePath("elsewhere/inside"), links_.filePath("lnk")));
}

void OpenDialogTest::typedNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("meant");
    QTest::newRow("nothing") << "/srv/a"
                             << ""
                             << "";
    QTest::newRow("a name in the folder") << "/srv/a"
                                          << "b.txt"
                                          << "/srv/a/b.txt";
    QTest::newRow("a name further in") << "/srv/a"
                                       << "c/b.txt"
                                       << "/srv/a/c/b.txt";
    QTest::newRow("an absolute path") << "/srv/a"
                                      << "/etc/x"
                                      << "/etc/x";
    QTest::newRow("up a level") << "/srv/a"
                                << "../b"
                                << "/srv/b";
    QTest::newRow("this folder") << "/srv/a"
                                 << "./b"
                                 << "/srv/a/b";
    QTest::newRow("home") << "/srv/a"
                          << "~"
                          << "/home/u";
    QTest::newRow("in home") << "/srv/a"
                             << "~/notes"
                             << "/home/u/notes";
    QTest::newRow("a tilde that begins a name") << "/srv/a"
                                                << "~notes"
                                                << "/srv/a/~notes";
    QTest::newRow("in the root folder") << "/"
                                        << "b"
                                        << "/b";
    QTest::newRow("blanks are kept") << "/srv/a"
                                     << " b "
                                     << "/srv/a/ b ";
}

void OpenDialogTest::typedNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    QFETCH(QString, meant);
    QCOMPARE(ResolveTypedName(folder, typed, "/home/u"), meant);
}

void OpenDialogTest::listingOrder()
{
    // Folders first, a link to a folder among them; then numbers as numbers,
    // whatever the letter case; a broken link as a file.
    const QStringList shown{"Alpha/", "sub/", "to-sub/", "b", "dangling", "doc.txt", "File1", "file2", "file10"};
    QCOMPARE(Names(ReadFolder(root_.path(), false)), shown);
    QStringList all = shown;
    all.insert(3, ".secret");
    QCOMPARE(Names(ReadFolder(root_.path(), true)), all);

    const FolderContents contents = ReadFolder(root_.path(), false);
    const auto doc = std::find_if(contents.entries.begin(), contents.entries.end(),
                                  [](const FolderEntry& e) { return e.name == "doc.txt"; });
    QCOMPARE(doc->size, 3);
    QVERIFY(std::abs(doc->modified - QDateTime::currentSecsSinceEpoch()) < 600);
    QCOMPARE(contents.error, 0);
}

void OpenDialogTest::listingErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing") << "gone" << ENOENT << "Directory not found";
    QTest::newRow("a file") << "doc.txt" << ENOTDIR << "Not a directory";
}

void OpenDialogTest::listingErrors()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QFETCH(QString, shown);
    const FolderContents contents = ReadFolder(Path(name), false);
    QCOMPARE(contents.error, error);
    QVERIFY(contents.entries.empty());

    auto dialog = ShownAt(Path(name));
    QVERIFY(dialog);
    QVERIFY(Rows(*dialog).isEmpty());
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [&](QLabel* l) { return l->isVisible() && l->text().contains(shown); }));
}

void OpenDialogTest::overtakenRequestIsDropped()
{
    QStringList received;
    FolderListing listing([&](FolderContents c) { received << c.folder; });
    listing.Request(many_.path(), false);
    listing.Request(Path("sub"), false);
    QTRY_COMPARE(received.size(), 1);
    // A later request is delivered after anything the overtaken one could
    // still post: by then the list shows whether that was dropped.
    listing.Request(Path("Alpha"), false);
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received, (QStringList{Path("sub"), Path("Alpha")}));
}

// Enter in the name line: a folder's name goes into it, the keyboard into its
// list; anything else is the choice, whether or not it is there.
void OpenDialogTest::enterInTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");  // empty: not chosen, and `folder` shown
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder's name") << "sub"
                                     << "" << Path("sub");
    QTest::newRow("a linked folder") << "to-sub"
                                     << "" << Path("to-sub");
    QTest::newRow("a folder's path") << Path("Alpha") << "" << Path("Alpha");
    QTest::newRow("up a level") << ".."
                                << "" << QFileInfo(root_.path()).absolutePath();
    QTest::newRow("home") << "~"
                          << "" << Path("sub");
    QTest::newRow("a file") << "doc.txt" << Path("doc.txt") << root_.path();
    QTest::newRow("a file further in") << "sub/inner.txt" << Path("sub/inner.txt") << root_.path();
    QTest::newRow("a file that is not there") << "new.txt" << Path("new.txt") << root_.path();
    QTest::newRow("in a folder that is not there") << "no/new.txt" << Path("no/new.txt") << root_.path();
    QTest::newRow("nothing") << ""
                             << "" << root_.path();
    QTest::newRow("up from a linked folder, as the system goes")
        << links_.filePath("lnk/../target.txt")
        << QFileInfo(links_.filePath("elsewhere/target.txt")).canonicalFilePath() << root_.path();
}

void OpenDialogTest::enterInTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    QLineEdit* edit = NameEdit(*dialog);
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog->result() == QDialog::Accepted, !chosen.isEmpty());
    QCOMPARE(dialog->isVisible(), chosen.isEmpty());
    QCOMPARE(dialog->Folder(), folder);
    if (!chosen.isEmpty()) {
        QCOMPARE(dialog->SelectedFile(), chosen);
        return;
    }
    QVERIFY(edit->text().isEmpty() || typed.isEmpty());
    if (typed.isEmpty()) {
        QVERIFY(edit->hasFocus());
        return;
    }
    // Into a folder: the keyboard goes on in its list, on its first row (none in an empty one).
    QTRY_VERIFY(dialog->Listed());
    QVERIFY(dialog->findChild<QTreeView*>()->hasFocus());
    QCOMPARE(CurrentRow(*dialog), Rows(*dialog).value(0));
}

void OpenDialogTest::historyAndSelection()
{
    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    dialog->SelectFile(Path("doc.txt"));
    dialog->show();
    QTRY_VERIFY(dialog->Listed());
    QCOMPARE(dialog->Folder(), root_.path());
    QCOMPARE(NameEdit(*dialog)->text(), "doc.txt");
    QCOMPARE(CurrentRow(*dialog), "doc.txt");
    QCOMPARE(dialog->SelectedFile(), Path("doc.txt"));

    const auto keys = [&](Qt::Key key) {
        QTest::keyClick(dialog.get(), key, Qt::AltModifier);
        QTRY_VERIFY(dialog->Listed());
    };
    dialog->GoTo(Path("sub"));
    QTRY_COMPARE(Rows(*dialog), QStringList{"inner.txt"});
    keys(Qt::Key_Left);
    QCOMPARE(dialog->Folder(), root_.path());
    keys(Qt::Key_Right);
    QCOMPARE(dialog->Folder(), Path("sub"));
    keys(Qt::Key_Right);  // nothing further on
    QCOMPARE(dialog->Folder(), Path("sub"));
    keys(Qt::Key_Up);  // up, with the folder we came from picked out
    QCOMPARE(dialog->Folder(), root_.path());
    QCOMPARE(CurrentRow(*dialog), "sub");

    // A remembered file whose folder is gone: the whole path is filled in.
    dialog->SelectFile(Path("gone/report.txt"));
    QTRY_VERIFY(dialog->Listed());
    QCOMPARE(dialog->Folder(), root_.path());
    QCOMPARE(dialog->SelectedFile(), Path("gone/report.txt"));
}

void OpenDialogTest::keysInTheList()
{
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    auto* view = dialog->findChild<QTreeView*>();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());

    // Typing picks a row out; Enter on a folder goes into it.
    QTest::keyClicks(view, "su");
    QCOMPARE(CurrentRow(*dialog), "sub");
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(dialog->Listed());
    QCOMPARE(dialog->Folder(), Path("sub"));

    QTest::keyClick(view, Qt::Key_Backspace);
    QTRY_VERIFY(dialog->Listed());
    QCOMPARE(dialog->Folder(), root_.path());

    // A file picked out fills in the name; Enter chooses it. Keys typed
    // within a moment of each other make one name to look for.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(view, "doc");
    QCOMPARE(NameEdit(*dialog)->text(), "doc.txt");
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(dialog->SelectedFile(), Path("doc.txt"));
}

void OpenDialogTest::hiddenFiles()
{
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    QVERIFY(!Rows(*dialog).contains(".secret"));
    QTest::keyClick(dialog.get(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(Rows(*dialog).contains(".secret"));
    QTest::keyClick(dialog.get(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(!Rows(*dialog).contains(".secret"));
}

// The names are read and sorted away from the windows; the event loop goes
// round all the while, and the view gets them all, the first rows first.
void OpenDialogTest::answersWhileAFolderOfManyNamesIsRead()
{
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    const StallWatch watch;
    dialog->GoTo(many_.path());
    QVERIFY2(!dialog->Listed(), "the folder is read after GoTo returned, away from the window");
    QTRY_VERIFY(dialog->Listed());
    // How long the window stopped answering is the benchmark's to measure.
    qInfo("20000 names read in %lld ms; the longest the event loop waited: %lld ms", watch.Elapsed(), watch.Longest());
    QTRY_COMPARE(Rows(*dialog).size(), 20000);
    QCOMPARE(Rows(*dialog).constLast(), "document-19999.txt");
}

// A dialog closed while its folder is being read: at once, while the reader
// takes the request, and once the reader has posted the names, which the
// dialog has not yet received. Each time the reading thread ends with the
// dialog, and what it posted is dropped: the sanitizers would report a call
// into the closed dialog; elsewhere it would crash or hang.
void OpenDialogTest::closedWhileReading_data()
{
    QTest::addColumn<bool>("posted");
    QTest::newRow("at once") << false;
    QTest::newRow("with the names posted") << true;
}

void OpenDialogTest::closedWhileReading()
{
    QFETCH(bool, posted);
    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    dialog->GoTo(many_.path());
    if (posted) {
        // The reader, once it has read the folder, sleeps in poll watching it.
        pid_t reader = 0;
        QVERIFY2(HoldsWithoutEvents(
                     [&] { return (reader = ReaderThread()) != 0 && TimesAsleep(reader) > 0 && WaitsForWork(reader); }),
                 "the folder is read on a thread of its own, which then waits");
        QVERIFY2(!dialog->Listed(), "the names are posted, not yet received");
    }
    dialog.reset();
    QVERIFY2(HoldsWithoutEvents([] { return ReaderThread() == 0; }), "the reading thread ended with its dialog");
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The name line's completion popup by ear: how many names and the first as
// it shows, each name Down comes to, its closing and the focus back in the
// line. Enter with it up takes the highlighted name and opens nothing; a
// second Enter opens. Esc closes it alone.
void OpenDialogTest::completionsByEar_data()
{
    QTest::addColumn<QString>("downs");  // one letter a Down
    QTest::addColumn<int>("closeKey");
    QTest::addColumn<QString>("inTheLine");  // after closing
    QTest::newRow("Enter on the second name") << "dd" << int(Qt::Key_Return) << "file10";
    QTest::newRow("Enter on the first name") << "d" << int(Qt::Key_Enter) << "File1";
    QTest::newRow("Enter on none") << "" << int(Qt::Key_Return) << "fi";
    QTest::newRow("Esc on the first name") << "d" << int(Qt::Key_Escape) << "File1";
    QTest::newRow("Esc on none") << "" << int(Qt::Key_Escape) << "fi";
}

void OpenDialogTest::completionsByEar()
{
    QFETCH(QString, downs);
    QFETCH(int, closeKey);
    QFETCH(QString, inTheLine);
    const ToldReaders told;
    // Offscreen Qt has no bridge to readers, and tells them nothing: the
    // keys alone are checked there; in X (tst_opendialog_x11_readers), what
    // readers are told too.
    const bool toReaders = QGuiApplication::platformName() == "xcb";
    if (toReaders)
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no bridge to readers came up", kHangMs);
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    QLineEdit* edit = NameEdit(*dialog);
    QTRY_VERIFY(edit->hasFocus());
    QAbstractItemView* popup = edit->completer()->popup();
    const QStringList names{"File1", "file10", "file2"};

    Press(edit, Qt::Key_F);
    QTRY_VERIFY(popup->isVisible());
    Press(edit, Qt::Key_I);
    QCOMPARE(edit->text(), "fi");
    QVERIFY(popup->isVisible());
    const QString shown = CompletionsSaid(3, names[0]);
    QVERIFY2(
        !toReaders || told.Since(0).contains(u"told: "_qs + shown),
        qPrintable(u"expected «"_qs + shown + u"» told as the popup showed; told: "_qs + told.Since(0).join(" | ")));
    for (int i = 0; i < downs.size(); ++i) {
        qsizetype from = told.Count();
        Press(edit, Qt::Key_Down);
        if (toReaders)
            QCOMPARE(told.Since(from), QStringList{u"told: "_qs + names[i]});
        QCOMPARE(LastAnnounced(dialog.get()), names[i]);
    }
    const qsizetype from = told.Count();
    Press(edit, Qt::Key(closeKey));
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(edit->text(), inTheLine);
    QVERIFY2(dialog->isVisible() && dialog->result() != QDialog::Accepted, "the key that closed the popup opened");
    const QStringList closed{"focus: fileNameEdit", u"told: "_qs + CompletionsClosedSaid()};
    if (toReaders)
        QCOMPARE(told.Since(from), closed);
    QCOMPARE(LastAnnounced(dialog.get()), CompletionsClosedSaid());
    // The line goes on as before, and the next Enter opens what it holds.
    Press(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), inTheLine.chopped(1));
    edit->setText(inTheLine);
    if (popup->isVisible())
        Press(edit, Qt::Key_Escape);  // the shorter name completes too
    QTRY_VERIFY(!popup->isVisible());
    Press(edit, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->SelectedFile(), Path(inTheLine));
}

QTEST_MAIN(OpenDialogTest)
#include "tst_opendialog.moc"

// Any bytes but "/" and NUL make a name, and each comes back as itself.
void OpenDialogTest::namesSurviveTheRoundTrip()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes(random.bounded(1, 12), '\0');
        for (char& c : bytes)
            c = char(random.bounded(1, 256));
        QCOMPARE(BytesFromName(NameFromBytes(bytes)), bytes);
    }
    if (!InUtf8Locale())
        return;
    QCOMPARE(NameFromBytes("\xd0\x94\xd0\xbe\xd0\xba"), QStringLiteral("Док"));
    QCOMPARE(BytesFromName(QStringLiteral("Док")), QByteArray("\xd0\x94\xd0\xbe\xd0\xba"));
}

// Each byte, alone and between letters, comes back as itself and shows
// unlike any other; in an 8-bit locale none shows as an ASCII character
// (ARMSCII-8 maps five bytes to ASCII's punctuation).
void OpenDialogTest::everyByteComesBackAndShowsApart()
{
    QHash<QString, int> shownAs;
    for (int b = 1; b < 256; ++b) {
        const QByteArray name = "a" + QByteArray(1, char(b)) + "b";
        QCOMPARE(BytesFromName(NameFromBytes(name)), name);
        const QString shown = ShownName(NameFromBytes(name));
        QVERIFY2(!shownAs.contains(shown), qPrintable(QStringLiteral("bytes %1 and %2 both show as %3")
                                                          .arg(b, 0, 16)
                                                          .arg(shownAs.value(shown), 0, 16)
                                                          .arg(shown)));
        shownAs.insert(shown, b);
        if (b >= 0x80)
            QVERIFY2(shown.size() != 3 || shown[1].unicode() >= 0x80,
                     qPrintable(QStringLiteral("byte %1 shows as %2").arg(b, 0, 16).arg(shown)));
    }
}

void OpenDialogTest::namesAreBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    for (const ByteName& name : kByteNames)
        QTest::newRow(name.row) << QByteArray(name.bytes) << QString::fromUtf8(name.shown);
}

// Picked in the list, each name is chosen with exactly its bytes, and the
// list shows the bytes that are no text visibly, never merged with another
// name. Typed as shown, a name is taken in the locale's encoding. In an
// 8-bit locale (KOI8-R, say) every byte is a letter of its own, and the names
// show as that locale's text.
void OpenDialogTest::namesAreBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    if (!InUtf8Locale())
        shown = ShownName(FromLocale(name));
    const QByteArray folder = QFile::encodeName(bytes_.path());
    auto dialog = ShownAt(bytes_.path());
    QVERIFY(dialog);
    QVERIFY2(Rows(*dialog).count(shown) == 1, qPrintable(Rows(*dialog).join(" | ")));
    auto* view = dialog->findChild<QTreeView*>();
    const int row = int(Rows(*dialog).indexOf(shown));
    emit view->doubleClicked(view->model()->index(row, 0));
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(BytesFromName(dialog->SelectedFile()), folder + "/" + name);
    QCOMPARE(NameEdit(*dialog)->text(), shown);  // the name line shows it as the list does

    // Typed as shown, escapes and all, it is the same file.
    dialog = ShownAt(bytes_.path());
    QVERIFY(dialog);
    NameEdit(*dialog)->setText(shown);
    QTest::keyClick(NameEdit(*dialog), Qt::Key_Return);
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(BytesFromName(dialog->SelectedFile()), folder + "/" + name);
}

void OpenDialogTest::lookAlikeNamesReadApart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Latin twin") << QStringLiteral("cop.txt") << QStringLiteral("cop.txt");
    QTest::newRow("Cyrillic twin") << QStringLiteral("сор.txt") << QStringLiteral(R"(\u0441\u043E\u0440.txt)");
    QTest::newRow("Latin capitals") << QStringLiteral("POT.pdf") << QStringLiteral("POT.pdf");
    QTest::newRow("Cyrillic capitals") << QStringLiteral("РОТ.pdf") << QStringLiteral(R"(\u0420\u041E\u0422.pdf)");
    QTest::newRow("Cyrillic, no twin") << QStringLiteral("рот.txt") << QStringLiteral("рот.txt");
}

// Two names of one folder that draw the same though each is of one script
// (Cyrillic «сор.txt» beside Latin «cop.txt») read apart: the one beyond
// ASCII is written out, in the list and the name line, and typed back as
// shown it is the same file. A name with no twin shows as itself.
void OpenDialogTest::lookAlikeNamesReadApart()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    const QStringList names{"cop.txt", "сор.txt", "POT.pdf", "РОТ.pdf", "рот.txt"};
    for (const QString& n : names)
        Write(folder.filePath(n), n.toUtf8());
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    QTRY_COMPARE(Rows(*dialog).size(), names.size());
    const QStringList rows = Rows(*dialog);
    QVERIFY2(QSet<QString>(rows.begin(), rows.end()).size() == names.size(),
             qPrintable("two rows read the same: " + rows.join(" | ")));
    QVERIFY2(rows.count(shown) == 1, qPrintable("expected «" + shown + "» among " + rows.join(" | ")));
    auto* view = dialog->findChild<QTreeView*>();
    emit view->doubleClicked(view->model()->index(int(rows.indexOf(shown)), 0));
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(dialog->SelectedFile(), folder.filePath(name));
    QCOMPARE(NameEdit(*dialog)->text(), shown);

    dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    NameEdit(*dialog)->setText(shown);
    QTest::keyClick(NameEdit(*dialog), Qt::Key_Return);
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(dialog->SelectedFile(), folder.filePath(name));
}

// In a folder that comes in parts, a twin among the first rows, sent
// before the look-alikes are known, reads apart once they are.
void OpenDialogTest::lookAlikeNamesReadApartInALargeFolder()
{
    QTemporaryDir folder;
    Write(folder.filePath("a-cop.txt"), "Latin");
    Write(folder.filePath("a-сор.txt"), "Cyrillic");
    for (int i = 0; i < 6000; ++i)
        Write(folder.filePath(QStringLiteral("z-%1.txt").arg(i, 5, 10, QChar(u'0'))), "");
    auto dialog = ShownAt(folder.path());
    QVERIFY(dialog);
    const QString shown = QStringLiteral(R"(a-\u0441\u043E\u0440.txt)");
    QTRY_VERIFY2(Rows(*dialog).size() == 6002 && Rows(*dialog).mid(0, 2) == (QStringList{"a-cop.txt", shown}),
                 qPrintable("expected a-cop.txt | " + shown + " first of 6002 rows, saw " +
                            QString::number(Rows(*dialog).size()) + ": " + Rows(*dialog).mid(0, 3).join(" | ")));
    auto* view = dialog->findChild<QTreeView*>();
    emit view->doubleClicked(view->model()->index(1, 0));
    QCOMPARE(dialog->result(), QDialog::Accepted);
    QCOMPARE(dialog->SelectedFile(), folder.filePath("a-сор.txt"));
}

// QTemporaryDir would look for the names as text, and miss these.
// Sizes as the list shows them and a reader says them: bytes in the
// language's plural forms, larger sizes in units that take none.
void OpenDialogTest::sizesInWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    const QString ru = QStringLiteral("ru_RU"), en = QStringLiteral("en_US");
    const struct {
        QString language;
        qint64 bytes;
        const char* shown;
    } cases[] = {
        {ru, 0, "0 байт"},      {ru, 1, "1 байт"},
        {ru, 2, "2 байта"},     {ru, 4, "4 байта"},
        {ru, 5, "5 байт"},      {ru, 11, "11 байт"},
        {ru, 12, "12 байт"},    {ru, 14, "14 байт"},
        {ru, 21, "21 байт"},    {ru, 22, "22 байта"},
        {ru, 111, "111 байт"},  {ru, 126, "126 байт"},
        {ru, 101, "101 байт"},  {ru, 1023, "1\u00a0023 байта"},
        {ru, 1536, "1,50 кБ"},  {en, 1, "1 byte"},
        {en, 126, "126 bytes"}, {en, 0, "0 bytes"},
    };
    for (const auto& c : cases)
        QTest::addRow("%s %lld", qPrintable(c.language), c.bytes)
            << c.language << c.bytes << QString::fromUtf8(c.shown);
}

void OpenDialogTest::sizesInWords()
{
    QFETCH(QString, language);
    QFETCH(qint64, bytes);
    QFETCH(QString, shown);
    const QString seen = SizeText(bytes, QLocale(language));
    QVERIFY2(
        seen == shown,
        qPrintable(QStringLiteral("%1 bytes in %2: expected «%3», saw «%4»").arg(bytes).arg(language, shown, seen)));
}

void OpenDialogTest::cleanupTestCase()
{
    const QByteArray folder = QFile::encodeName(bytes_.path());
    if (DIR* dir = opendir(folder.constData())) {
        while (const dirent* d = readdir(dir))
            if (d->d_name[0] != '.')
                unlink((folder + "/" + d->d_name).constData());
        closedir(dir);
    }
}

// The name line's completer looks names up in a list the listing thread has
// sorted: typing in a folder of 200,000 names answers at once.
void OpenDialogTest::typingAnswersInAFolderOfManyNames()
{
    QTemporaryDir huge;
    const QByteArray folder = QFile::encodeName(huge.path());
    for (int i = 0; i < 200000; ++i) {
        const int fd =
            open((folder + QByteArray("/name-") + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        close(fd);
    }
    auto dialog = std::make_unique<OpenFileDialog>(nullptr);
    dialog->GoTo(huge.path());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kHangMs));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->Listed(), 60000);
    QLineEdit* edit = NameEdit(*dialog);
    QTRY_VERIFY(edit->hasFocus());
    // The completions of a folder this large come after its rows.
    QTRY_COMPARE(edit->completer()->model()->rowCount(), 200000);

    const StallWatch watch;
    for (const char key : QByteArray("name-1999")) {
        QTest::keyClick(edit, key);
        QTest::qWait(20);
    }
    const qint64 longest = watch.Longest();
    qInfo("typing in a folder of 200000 names: the longest the event loop waited: %lld ms", longest);
    QCOMPARE(edit->completer()->completionCount(), 111);  // name-1999, name-19990 to 19999, name-199900 to 199999
    QVERIFY2(longest < kHangMs, qPrintable(QString::number(longest)));
}

// Each control has a name a reader says, in Qt's own words; the list, taking
// the focus, has a row current; the folder line has a shortcut of its own.
void OpenDialogTest::namedForScreenReaders()
{
    auto dialog = ShownAt(root_.path());
    QVERIFY(dialog);
    QStringList names;
    for (QToolButton* b : dialog->findChildren<QToolButton*>())
        names << b->accessibleName();
    const auto tr = [](const char* s) { return QCoreApplication::translate("QFileDialog", s); };
    QCOMPARE(names, (QStringList{tr("Back"), tr("Forward"), tr("Parent Directory")}));
    auto* view = dialog->findChild<QTreeView*>();
    QVERIFY(!view->accessibleName().isEmpty());
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(view->currentIndex().isValid());
    QStringList shortcuts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy()) {
            QVERIFY2(label->text().contains(u'&'), qPrintable(label->text()));
            shortcuts << QString(label->text().at(label->text().indexOf(u'&') + 1)).toLower();
        }
    QCOMPARE(shortcuts.size(), 2);
    QVERIFY2(shortcuts[0] != shortcuts[1], qPrintable(shortcuts.join(u' ')));
}
