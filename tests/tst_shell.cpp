// The desktop shell: telling programs from documents, starting programs
// detached (console ones in a terminal), opening documents through the MIME
// database of a private XDG home, hostile file names, failures, and the two
// menu commands that use it with the real file dialog.
#include "launch/OpenChosenFile.h"
#include "platform/classic/Application.h"
#include "platform/classic/ShellApi.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/window/FormWindow.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/open/Programs.h"
#include "platform/shell/process/Environment.h"
#include "platform/shell/process/ProgramOnPath.h"
#include "platform/shell/process/Spawn.h"
#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/ElfLibraries.h"
#include "platform/shell/program/FileHead.h"
#include "platform/shell/terminal/Terminal.h"
#include "platform/shell/terminal/TerminalWords.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QTemporaryDir* home = nullptr;  // the private XDG home, made before anything asks GIO
QString Home(const QString& rest = {}) { return home->path() + "/" + rest; }
// The test programs built beside this one; usable before QCoreApplication.
QString Fixture(const char* name)
{
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + "/" + name;
}
std::string Bytes(const QString& s) { return QFile::encodeName(s).toStdString(); }

const QFile::Permissions kExecutable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

// Sets up the private home: the MIME database of the system, but only our
// own applications, with a recorder as the default for plain text and an
// entry whose program is missing as the default for CSV.
void MakeHome()
{
    home = new QTemporaryDir;
    QDir().mkpath(Home("share"));
    QFile::link("/usr/share/mime", Home("share/mime"));
    qputenv("XDG_DATA_DIRS", Home("share").toUtf8());
    qputenv("XDG_DATA_HOME", Home("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", Home("config").toUtf8());
    qputenv("CLIPSDOCS_RECORD", Home("record").toUtf8());
    // The document recorder is a copy of its own, so that its entry says
    // nothing about the console fixture. The broken editor is a script whose
    // interpreter is gone: it is there, yet cannot start.
    QDir().mkpath(Home("apps"));
    QFile::copy(Fixture("recorder_console"), Home("apps/recorder"));
    Write(Home("apps/editor"), "#!/nonexistent/interpreter\n", kExecutable);
    Write(Home("data/applications/recorder.desktop"),
          "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + Home("apps/recorder").toUtf8() +
              " %f\nMimeType=text/plain;\n");
    Write(Home("data/applications/broken.desktop"), "[Desktop Entry]\nType=Application\nName=Broken\nExec=" +
                                                        Home("apps/editor").toUtf8() + " %f\nMimeType=text/csv;\n");
    Write(Home("config/mimeapps.list"),
          "[Default Applications]\ntext/plain=recorder.desktop\ntext/csv=broken.desktop\n");
    // A fake terminal in front of PATH, one we do not know: it is given
    // Debian's policy's -e COMMAND..., and runs it at once.
    Write(Home("bin/x-terminal-emulator"), "#!/bin/sh\n[ \"$1\" = -e ] || exit 99\nshift\nexec \"$@\"\n", kExecutable);
    qputenv("PATH", (Home("bin") + ":" + qgetenv("PATH")).toUtf8());
}

// The records the recorder has written so far, each a list of fields.
QList<QStringList> Records()
{
    QFile file(Home("record"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> records;
    const QByteArray all = file.readAll();
    const QByteArray end("\0END\n", 5);
    for (qsizetype at = 0, next; (next = all.indexOf(end, at)) >= 0; at = next + end.size()) {
        QStringList fields;
        for (const QByteArray& f : all.mid(at, next - at).split('\0'))
            if (!f.isEmpty())
                fields << QFile::decodeName(f);
        records << fields;
    }
    return records;
}

QStringList Values(const QStringList& record, const QString& key)
{
    QStringList values;
    for (const QString& field : record)
        if (field.startsWith(key + "="))
            values << field.mid(key.size() + 1);
    return values;
}

void ForgetRecords()
{
    for (const QStringList& r : Records())
        for (const QString& pid : Values(r, "pid"))
            kill(pid.toInt(), SIGKILL);
    QFile::remove(Home("record"));
}

// Runs `call` while answering the one message box it may show; returns the
// box's text, or a null string when none came.
QString AnswerMessage(const std::function<void()>& call)
{
    QString text;
    int boxes = 0;
    std::function<void()> watch = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            text = box->text();
            QCOMPARE(box->textFormat(), Qt::PlainText);
            box->accept();
        }
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, watch);
    timer.start(10);
    call();
    timer.stop();
    if (boxes > 1)
        qWarning("%d message boxes", boxes);
    return boxes == 1 ? text : QString();
}

bool Zombies()
{
    int status;
    return waitpid(-1, &status, WNOHANG) > 0;
}

// What this process has read so far, through any call, in bytes.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { ForgetRecords(); }
    void cleanup() { ForgetRecords(); }

    void neededLibraries_data();
    void neededLibraries();
    void classify_data();
    void classify();
    void displayedNames_data();
    void displayedNames();
    void terminalCommand();
    void terminalKeepsAFailureInSight_data();
    void terminalKeepsAFailureInSight();

    void terminalFailuresAreTold_data();
    void terminalFailuresAreTold();
    void oneRuleForPath_data();
    void oneRuleForPath();
    void spawnedProgramIsDetached();
    void everyWaySeesOneEnvironment();
    void spawnFailures_data();
    void spawnFailures();

    void failures_data();
    void failures();
    void programsThatCannotStart_data();
    void programsThatCannotStart();
    void hugeScriptIsReadOnlyInPart();
    void programThatMayRunButNotBeRead();
    void programOnNoExecMount();
    void fileChangingWhileRead();
    void hostileNames_data();
    void hostileNames();
    void namesInMessages_data();
    void namesInMessages();

    void commandsShareTheDialog();
    void fileNameIsAllTheDialogKeeps();
    void typedNameThatDoesNotExist();
    void rememberedFolderIsGone();
    void misbehavingPrograms_data();
    void misbehavingPrograms();
};

void ShellTest::initTestCase()
{
    Write(Home("script.sh"), "#!/bin/sh\nexit 0\n", kExecutable);
    Write(Home("notes"), "just text with the execute bit\n", kExecutable);
    QFile::copy(Fixture("recorder_console"), Home("console-not-executable"));
    QFile::setPermissions(Home("console-not-executable"), QFile::ReadOwner);
    QFile::copy(Fixture("recorder_window"), Home("window-with-terminal-entry"));
    QFile::copy(Fixture("recorder_console"), Home("console-with-window-entry"));
    Write(Home("data/applications/window-in-terminal.desktop"),
          "[Desktop Entry]\nType=Application\nName=W\nTerminal=true\nExec=" +
              Home("window-with-terminal-entry").toUtf8() + "\n");
    Write(Home("data/applications/console-in-window.desktop"),
          "[Desktop Entry]\nType=Application\nName=C\nTerminal=false\nTryExec=" +
              Home("console-with-window-entry").toUtf8() + "\nExec=" + Home("console-with-window-entry").toUtf8() +
              "\n");
    Application->CreateForm(Form1);
    Form1->Show();
}

void ShellTest::neededLibraries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("isElf");
    QTest::addColumn<bool>("display");
    QTest::newRow("console program") << Fixture("recorder_console") << true << false;
    QTest::newRow("program linking libX11") << Fixture("recorder_window") << true << true;
    QTest::newRow("program linking Qt") << QCoreApplication::applicationFilePath() << true << true;
    QTest::newRow("a script") << Home("script.sh") << false << false;
}

void ShellTest::neededLibraries()
{
    QFETCH(QString, file);
    QFETCH(bool, isElf);
    QFETCH(bool, display);
    const FileHead head(Bytes(file));
    const auto image = ReadElfImage(head, kNativeWide);
    QCOMPARE(image.has_value(), isElf);
    if (!isElf)
        return;
    const auto libraries = NeededLibraries(head, *image);
    QVERIFY(libraries);
    QVERIFY(std::find(libraries->begin(), libraries->end(), "libc.so.6") != libraries->end());
    QCOMPARE(LinksDisplayLibrary(*libraries), display);
}

void ShellTest::classify_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::newRow("console ELF") << Fixture("recorder_console") << int(FileKind::ConsoleProgram);
    QTest::newRow("ELF linking libX11") << Fixture("recorder_window") << int(FileKind::WindowProgram);
    QTest::newRow("script") << Home("script.sh") << int(FileKind::ConsoleProgram);
    QTest::newRow("text with the execute bit") << Home("notes") << int(FileKind::Document);
    QTest::newRow("ELF without the execute bit") << Home("console-not-executable") << int(FileKind::Document);
    QTest::newRow("entry says terminal") << Home("window-with-terminal-entry") << int(FileKind::ConsoleProgram);
    QTest::newRow("entry says no terminal") << Home("console-with-window-entry") << int(FileKind::WindowProgram);
    QTest::newRow("a folder") << Home() << int(FileKind::Document);
}

void ShellTest::classify()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    if (getuid() == 0 && file.endsWith("not-executable"))
        QSKIP("root may execute any file that has an execute bit; this one has none, but access() says yes");
    QCOMPARE(int(ExamineFile(Bytes(file)).kind), kind);
}

void ShellTest::displayedNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    const struct {
        const char* row;
        QByteArray name;
        QString shown;
    } rows[] = {
        {"plain", "/tmp/a b.txt", "/tmp/a b.txt"},
        {"newline and tab", "/tmp/a\nb\tc", "/tmp/a\\nb\\tc"},
        {"terminal escape", "/tmp/\x1b[31mred", "/tmp/\\x1B[31mred"},
        {"markup stays text", "/tmp/<b>bold</b>", "/tmp/<b>bold</b>"},
        {"right-to-left override written out", "/tmp/photo\u202Egpj.sh", "/tmp/photo\\u202Egpj.sh"},
        {"zero-width space written out", "/tmp/zero\u200Bwidth.txt", "/tmp/zero\\u200Bwidth.txt"},
        {"byte-order mark written out",
         "/tmp/a\xEF\xBB\xBF"
         "b",
         "/tmp/a\\uFEFFb"},
        {"a Latin-1 byte", "/tmp/caf\xE9.txt", "/tmp/caf\\xE9.txt"},
        {"a backslash, so that a name written like a byte differs", "/tmp/caf\\xE9.txt", "/tmp/caf\\\\xE9.txt"},
        {"Cyrillic as itself", "/tmp/Документ", "/tmp/Документ"},
        // Names that would draw as another name: what tells them apart is
        // written out; the name each is taken for shows as itself.
        {"Latin as itself", "/tmp/paypal.pdf", "/tmp/paypal.pdf"},
        {"a Cyrillic letter among Latin ones", "/tmp/pаypal.pdf", "/tmp/p\\u0430ypal.pdf"},
        {"a Latin letter among Cyrillic ones", "/tmp/Oтчёт.txt", "/tmp/\\u004Fтчёт.txt"},
        {"words of two scripts, each of one", "/tmp/Отчёт report.pdf", "/tmp/Отчёт report.pdf"},
        {"a composed accent as itself", "/tmp/café.txt", "/tmp/café.txt"},
        {"a decomposed accent", "/tmp/café.txt", "/tmp/cafe\\u0301.txt"},
        {"a mark nothing composes with as itself", "/tmp/б́", "/tmp/б́"},
        {"a no-break space", "/tmp/report 1.pdf", "/tmp/report\\u00A01.pdf"},
        {"an ideographic space", "/tmp/a　b", "/tmp/a\\u3000b"},
        {"a long path may break after each slash", "/" + QByteArray(30, 'a') + "/b", "/" + QString(30, 'a') + "/b"},
        {"and inside a long name", "/" + QString(90, u'ж').toUtf8(),
         "/" + QString(40, u'ж') + "\u200B" + QString(40, u'ж') + "\u200B" + QString(10, u'ж')},
    };
    for (const auto& r : rows)
        QTest::newRow(r.row) << r.name << r.shown;
}

void ShellTest::displayedNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // Each "/" is followed by a zero-width space, where a line may break.
    shown.replace("/", "/\u200B");
    QCOMPARE(QString::fromStdString(DisplayedName(name.toStdString())), "\u2068" + shown + "\u2069");
}

void ShellTest::terminalCommand()
{
    const QByteArray path = qgetenv("PATH");
    const auto command = TerminalCommand({"/opt/a b", "-x", ""}, "/opt", "clipsdocs.1");
    QVERIFY(command);
    QCOMPARE(QString::fromStdString(command->terminal), Home("bin/x-terminal-emulator"));
    const std::vector<std::string> rest(command->argv.begin() + 1, command->argv.end());
    QCOMPARE(rest, (std::vector<std::string>{"-e", Bytes(Fixture("clipsdocs-run")), "clipsdocs.1", "/opt", "/opt/a_20b",
                                             "_2dx", "_"}));
    // Relative folders of PATH are passed over, and so is a folder named
    // like a terminal.
    QDir().mkpath(Home("folders/x-terminal-emulator"));
    QDir().mkpath(Home("folders/xterm"));
    QDir().mkpath(Home("relative"));
    QFile::copy(Fixture("recorder_console"), Home("relative/x-terminal-emulator"));
    qputenv("PATH", "relative:.:" + Home("folders").toUtf8());
    const QString here = QDir::currentPath();
    QDir::setCurrent(Home());
    QVERIFY(!TerminalCommand({"/bin/true"}, "/", "r"));
    QDir::setCurrent(here);
    qputenv("PATH", Home("nothing-here").toUtf8());
    QVERIFY(!TerminalCommand({"/bin/true"}, "/", "r"));
    qputenv("PATH", path);
}

void ShellTest::terminalKeepsAFailureInSight_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("status");
    QTest::newRow("ends well: the window closes") << "/bin/true" << 0;
    QTest::newRow("fails: it says so and waits") << "/bin/false" << 1;
    QTest::newRow("cannot run at all") << Home("no-such-program") << 127;
}

// What runs inside the terminal: a program that fails leaves its window open
// with a word, until Enter; one that ends well closes it at once.
void ShellTest::terminalKeepsAFailureInSight()
{
    QFETCH(QString, program);
    QFETCH(int, status);
    QProcess runner;
    runner.start(Fixture("clipsdocs-run"),
                 {"nobody.listens", "/", QString::fromStdString(TerminalWord(Bytes(program)))});
    QVERIFY(runner.waitForStarted());
    QString said;
    if (status != 0) {
        // Its word comes, and then it waits for Enter.
        QTRY_VERIFY((said += QString::fromUtf8(runner.readAllStandardOutput())).contains("Нажмите Enter"));
        QCOMPARE(runner.state(), QProcess::Running);
        QVERIFY2(said.contains(QStringLiteral("завершилась с кодом %1").arg(status)), qPrintable(said));
        runner.write("\n");
    }
    runner.closeWriteChannel();
    QVERIFY(runner.state() == QProcess::NotRunning || runner.waitForFinished());
    QCOMPARE(runner.exitCode(), status);
    if (status == 0)
        QCOMPARE(QString::fromUtf8(runner.readAllStandardOutput()), QString());
}

// The text of the message box that comes within `seconds`, answered; a null
// string when none came.
QString LaterMessage(int seconds)
{
    QString text;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    while (text.isNull() && clock.elapsed() < seconds * 1000)
        QTest::qWait(20);
    return text;
}

void ShellTest::terminalFailuresAreTold_data()
{
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QStringList>("saying");
    QTest::addColumn<int>("within");
    QTest::newRow("refuses its command line")
        << QByteArray("echo 'x-terminal-emulator: неверный ключ — «T»' >&2\nexit 1")
        << QStringList{"завершился с кодом 1", "«\u2068x-terminal-emulator: неверный ключ — «T»\u2069»"} << 5;
    QTest::newRow("killed") << QByteArray("kill -TERM $$") << QStringList{"прерван сигналом 15"} << 5;
    // A server-based terminal ends well at once and opens its window later:
    // only after a while is the program taken never to have started.
    QTest::newRow("ends well, runs nothing")
        << QByteArray("echo starting >&2\nexit 0") << QStringList{"так и не начала", "«\u2068starting\u2069»"} << 30;
    // The terminal ends the watcher that waits for its word ($PPID): that
    // nothing could be heard is told, not passed over.
    QTest::newRow("its watcher dies") << QByteArray("kill -KILL $PPID\nsleep 1") << QStringList{"ничего не сообщив"}
                                      << 10;
    QTest::newRow("the program cannot start in it")
        << QByteArray("shift\nexec \"$1\" \"$2\" \"$3\" /no/such/program") << QStringList{"не найдены"} << 10;
}

// A terminal that fails, or never runs the program, is told in a message
// that names it and what it said; the call itself returns at once.
void ShellTest::terminalFailuresAreTold()
{
    QFETCH(QByteArray, terminal);
    QFETCH(QStringList, saying);
    QFETCH(int, within);
    const QByteArray path = qgetenv("PATH");
    Write(Home("failing-terminal/x-terminal-emulator"), "#!/bin/sh\n" + terminal + "\n", kExecutable);
    qputenv("PATH", Home("failing-terminal").toUtf8() + ":" + path);
    QElapsedTimer clock;
    clock.start();
    HINSTANCE result = 0;
    const QString atOnce = AnswerMessage([&] {
        result = ShellExecuteA(Form1->Handle(), "open", Bytes(Fixture("recorder_console")).c_str(), nullptr, nullptr,
                               SW_SHOWNORMAL);
    });
    QVERIFY2(clock.elapsed() < 2000, "we do not wait for the terminal");
    QCOMPARE(int(result), int(SHELL_EXECUTE_OK));
    QVERIFY2(atOnce.isNull(), qPrintable(atOnce));
    const QString message = LaterMessage(within);
    qputenv("PATH", path);
    QVERIFY2(!message.isNull(), "a message comes");
    QVERIFY2(message.contains(Home("failing-terminal/x-terminal-emulator").replace("/", "/\u200B")),
             qPrintable(message));
    for (const QString& s : saying)
        QVERIFY2(message.contains(s), qPrintable(message));
    QVERIFY(Records().isEmpty());
    QVERIFY(!Zombies());
}

void ShellTest::spawnedProgramIsDetached()
{
    const int before = open("/dev/null", O_RDONLY);  // a descriptor of ours, not close-on-exec
    QCOMPARE(SpawnDetached({Bytes(Fixture("recorder_console")), "one", "two words"}, nullptr), 0);
    QTRY_COMPARE(Records().size(), 1);
    close(before);
    const QStringList r = Records().first();
    QCOMPARE(Values(r, "arg"), (QStringList{Fixture("recorder_console"), "one", "two words"}));
    QVERIFY2(Values(r, "sid").first().toInt() != getsid(0), "a session of its own");
    QVERIFY(Values(r, "ppid").first().toInt() != getpid());
    QCOMPARE(Values(r, "cwd").first(), QDir::currentPath());
    QCOMPARE(Values(r, "stdin").first(), QStringLiteral("/dev/null"));
    QCOMPARE(Values(r, "fd"), (QStringList{"0", "1", "2"}));
    QVERIFY2(!Zombies(), "nothing left for us to reap");
    QVERIFY(kill(Values(r, "pid").first().toInt(), 0) == 0);
}

void ShellTest::oneRuleForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("an absolute folder") << Home("path/abs") << "tool" << Home("path/abs/tool");
    QTest::newRow("a relative folder counts not") << "path/abs"
                                                  << "tool"
                                                  << "";
    QTest::newRow("nor an empty entry, the current folder") << ":" + Home("path/none") << "tool"
                                                            << "";
    QTest::newRow("the first that has it")
        << Home("path/none") + ":" + Home("path/abs") << "tool" << Home("path/abs/tool");
    QTest::newRow("a folder of that name is passed over")
        << Home("path/folder") + ":" + Home("path/abs") << "tool" << Home("path/abs/tool");
    QTest::newRow("a file we may not run is passed over") << Home("path/plain") << "tool"
                                                          << "";
    QTest::newRow("a name with a slash is taken as written")
        << Home("path/none") << Home("path/abs/tool") << Home("path/abs/tool");
}

// Every look-up of a program by name (the terminal, CLIPS, a document's
// application, a desktop entry's program) follows one rule. Here from the
// private home, so that the relative entries name its folders.
void ShellTest::oneRuleForPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, found);
    Write(Home("path/abs/tool"), "#!/bin/sh\n", kExecutable);
    Write(Home("path/plain/tool"), "#!/bin/sh\n");
    QDir().mkpath(Home("path/folder/tool"));
    QDir().mkpath(Home("path/none"));
    const QString here = QDir::currentPath();
    QDir::setCurrent(Home());
    const QByteArray was = qgetenv("PATH");
    qputenv("PATH", path.toUtf8());
    const auto seen = ProgramOnPath(Bytes(name));
    qputenv("PATH", was);
    QDir::setCurrent(here);
    const QString got = seen ? QString::fromStdString(*seen) : QString();
    QVERIFY2(got == found, qPrintable(QString("PATH=%1: expected «%2», saw «%3»").arg(path, found, got)));
}

// A program started directly, in a terminal, and as a document's
// application gets the one environment the program took at its start: the
// user's, without the address that keeps our own process off a bus that
// is not there. Only what the terminal's shell and GIO add themselves differ.
void ShellTest::everyWaySeesOneEnvironment()
{
    QVERIFY2(SessionBusKeptOff(), "expected the test run kept off the session bus (none is there)");
    QCOMPARE(SpawnDetached({Bytes(Fixture("recorder_console"))}, nullptr), 0);
    QTRY_COMPARE(Records().size(), 1);
    QCOMPARE(int(ShellExecuteA(Form1->Handle(), "open", Bytes(Fixture("recorder_console")).c_str(), nullptr, nullptr,
                               SW_SHOWNORMAL)),
             int(SHELL_EXECUTE_OK));
    QTRY_COMPARE(Records().size(), 2);
    Write(Home("environment.txt"), "text\n");
    QCOMPARE(int(ShellExecuteA(Form1->Handle(), "open", Bytes(Home("environment.txt")).c_str(), nullptr, nullptr,
                               SW_SHOWNORMAL)),
             int(SHELL_EXECUTE_OK));
    QTRY_COMPARE(Records().size(), 3);
    const auto environment = [](const QStringList& record) {
        QStringList seen;
        for (const QString& e : Values(record, "env"))
            if (!QRegularExpression("^(PWD|OLDPWD|SHLVL|_|GIO_LAUNCHED_DESKTOP_FILE(_PID)?)=").match(e).hasMatch())
                seen << e;
        seen.sort();
        return seen;
    };
    const QStringList direct = environment(Records()[0]), inTerminal = environment(Records()[1]),
                      document = environment(Records()[2]);
    for (const auto& [way, seen] : {std::pair{"started directly", direct}, std::pair{"in a terminal", inTerminal},
                                    std::pair{"as a document's application", document}})
        QVERIFY2(!seen.contains("DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null") && !seen.contains("TMPDIR=/proc"),
                 qPrintable(QString("expected a program %1 to get the user's environment, saw our own: %2")
                                .arg(way, seen.join(" "))));
    const auto differ = [](const QStringList& a, const QStringList& b) {
        QStringList only;
        for (const QString& e : a)
            if (!b.contains(e))
                only << e;
        return only.join(" ");
    };
    QVERIFY2(direct == inTerminal,
             qPrintable("expected the same environment directly and in a terminal; only "
                        "directly: " +
                        differ(direct, inTerminal) + "; only in the terminal: " + differ(inTerminal, direct)));
    QVERIFY2(direct == document,
             qPrintable("expected the same environment directly and as a document's application; "
                        "only directly: " +
                        differ(direct, document) + "; only as the document's: " + differ(document, direct)));
}

void ShellTest::spawnFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("error");
    QTest::newRow("no such file") << Home("missing") << ENOENT;
    QTest::newRow("not a program") << Home("notes") << ENOEXEC;
}

void ShellTest::spawnFailures()
{
    QFETCH(QString, program);
    QFETCH(int, error);
    QCOMPARE(SpawnDetached({Bytes(program)}, nullptr), error);
    QVERIFY(!Zombies());
}

void ShellTest::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("saying");
    Write(Home("data.bin"), QByteArray("\x00\x01\x02\x03\xff\xfe", 6));
    Write(Home("table.csv"), "a,b\n1,2\n");
    Write(Home("old-script"), "#!/nonexistent/interpreter\n", kExecutable);
    QTest::newRow("no such file") << Home("missing.txt") << "open"
                                  << "" << 2 << "Не удаётся найти";
    QTest::newRow("no such folder") << Home("gone/missing.txt") << "open"
                                    << "" << 3 << "папку";
    QTest::newRow("no application for the type") << Home("data.bin") << "open"
                                                 << "" << 31 << "не назначено";
    QTest::newRow("application that cannot start") << Home("table.csv") << "open"
                                                   << "" << 2 << "«Broken»";
    QTest::newRow("a verb we do not know") << Home("table.csv") << "print"
                                           << "" << 31 << "«print»";
    QTest::newRow("script with a missing interpreter")
        << Home("old-script") << "open"
        << "" << 2 << "интерпретатор «\u2068/\u200Bnonexistent/\u200Binterpreter\u2069»";
    QTest::newRow("console program and no terminal")
        << Fixture("recorder_console") << "open" << Home("nothing-here") << 31 << "не найден в каталогах PATH";
    QFile::link(Home("loop"), Home("loop"));
    QTest::newRow("a link to itself") << Home("loop") << "open"
                                      << "" << 2 << "уровней символических ссылок";
    QString tooLong = Home();
    while (tooLong.size() < 4300)
        tooLong += QString(200, 'd') + "/";
    QTest::newRow("a path longer than the system allows") << tooLong + "f.txt"
                                                          << "open"
                                                          << "" << 2 << "слишком длинное";
}

void ShellTest::failures()
{
    QFETCH(QString, file);
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QString, saying);
    const QByteArray oldPath = qgetenv("PATH");
    if (!path.isEmpty())
        qputenv("PATH", path.toUtf8());
    HINSTANCE result = 0;
    const QString message = AnswerMessage([&] {
        result =
            ShellExecuteA(Form1->Handle(), operation.toUtf8(), Bytes(file).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    });
    qputenv("PATH", oldPath);
    QCOMPARE(int(result), code);
    QVERIFY2(!message.isNull(), "exactly one message box");
    QVERIFY2(message.contains(saying), qPrintable(message));
    QVERIFY2(message.contains(QFileInfo(file).fileName()), qPrintable(message));
    QVERIFY(Records().isEmpty());
}

// An ELF file of ours with `patch` written at `offset`, or cut after `size`.
QByteArray PatchedElf(qsizetype offset, const QByteArray& patch, qsizetype size = -1)
{
    QFile f(Fixture("recorder_console"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (offset >= 0)
        bytes.replace(offset, patch.size(), patch);
    return size < 0 ? bytes : bytes.left(size);
}

QByteArray WithLoader(const QByteArray& loader)
{
    QByteArray bytes = PatchedElf(-1, {});
    const qsizetype at = bytes.indexOf("/lib64/ld-linux-x86-64.so.2");
    return at < 0 ? QByteArray() : bytes.replace(at, loader.size(), loader);
}

void ShellTest::programsThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("saying");
    const QByteArray arm64("\xb7\x00", 2);  // EM_AARCH64, little-endian
    QTest::newRow("ELF for another processor") << PatchedElf(18, arm64) << 11 << "для другого типа компьютера";
    QTest::newRow("ELF cut short in its headers") << PatchedElf(-1, {}, 100) << 11 << "повреждён или обрезан";
    QTest::newRow("ELF whose loader is missing")
        << WithLoader("/lib64/ld-xxxxx-x86-64.so.2") << 2 << "загрузчик «\u2068/\u200Blib64/\u200Bld-xxxxx";
    QTest::newRow("script with Windows line ends") << QByteArray("#!/bin/sh\r\necho hi\r\n") << 2 << "CR LF";
    QTest::newRow("script whose interpreter may not run")
        << ("#!" + QFile::encodeName(Home("table.csv")) + "\n") << 2 << "нельзя запустить";
    QTest::newRow("script naming no interpreter") << QByteArray("#!\n") << 11 << "не назван интерпретатор";
}

// Told by the shell before any terminal opens, where the failure would flash
// by unread: no terminal and no program runs.
void ShellTest::programsThatCannotStart()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, saying);
    QVERIFY(!content.isEmpty());
    Write(Home("table.csv"), "a,b\n1,2\n");
    const QString program = Home("cannot-start");
    Write(program, content, kExecutable);
    HINSTANCE result = 0;
    const QString message = AnswerMessage([&] {
        result = ShellExecuteA(Form1->Handle(), "open", Bytes(program).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    });
    QCOMPARE(int(result), code);
    QVERIFY2(message.contains(saying), qPrintable(message));
    QVERIFY2(message.contains("cannot-start"), qPrintable(message));
    QVERIFY(Records().isEmpty());
}

// A "#!" file of 10 GB with no line end in it: only its first bytes are read,
// so the answer comes at once and nothing of the file stays in memory.
void ShellTest::hugeScriptIsReadOnlyInPart()
{
    const QString program = Home("huge-script");
    Write(program, "#!", kExecutable);
    QVERIFY(truncate(Bytes(program).c_str(), 10LL << 30) == 0);
    const qint64 before = BytesRead();
    const FileLook look = ExamineFile(Bytes(program));
    QCOMPARE(int(look.kind), int(FileKind::ConsoleProgram));
    QCOMPARE(int(look.problem.kind), int(StartProblem::NoInterpreter));
    // Reading it whole would be 10 GiB; a few pages are a few KiB.
    const qint64 read = BytesRead() - before;
    QVERIFY2(read < (1 << 20), qPrintable(QString("read %1 bytes").arg(read)));
    QFile::remove(program);
}

// Mode 0711: another user may run it, not read it. Only the kernel can tell
// what it is, so it goes to a terminal, where either kind works.
void ShellTest::programThatMayRunButNotBeRead()
{
    if (getuid() != 0)
        QSKIP("needs root, to be another user");
    char folder[] = "/tmp/clipsdocs-0711-XXXXXX";
    QVERIFY(mkdtemp(folder));
    chmod(folder, 0711);
    const std::string program = std::string(folder) + "/program";
    QVERIFY(QFile::copy(Fixture("recorder_console"), QString::fromStdString(program)));
    chmod(program.c_str(), 0711);
    const pid_t child = fork();
    if (child == 0) {
        const bool asNobody = setgid(65534) == 0 && setuid(65534) == 0;
        const FileLook look = ExamineFile(program);
        const bool started =
            asNobody && look.kind == FileKind::ConsoleProgram && look.problem.kind == StartProblem::None;
        _exit(started ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    unlink(program.c_str());
    rmdir(folder);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// A program on a file system mounted noexec may not run, whatever its mode
// says: it gets a message of its own instead of being taken for a document.
// Run by tst_shell_noexec in a mount namespace of its own.
void ShellTest::programOnNoExecMount()
{
    if (qgetenv("CLIPSDOCS_OWN_MOUNTS") != "1")
        QSKIP("needs root and a mount namespace of its own (in-mount-namespace.sh)");
    const std::string volume = "/media/noexec-volume";
    QVERIFY(mkdir(volume.c_str(), 0755) == 0);
    QVERIFY2(mount("volume", volume.c_str(), "tmpfs", MS_NOEXEC, "size=8m") == 0, strerror(errno));
    const QString folder = QString::fromStdString(volume);
    QVERIFY(QFile::copy(Fixture("recorder_console"), folder + "/program"));
    QFile::setPermissions(folder + "/program", kExecutable);
    Write(folder + "/script", "#!/bin/sh\nexit 0\n", kExecutable);
    Write(folder + "/notes", "just text with the execute bit\n", kExecutable);
    for (const QString name : {"program", "script"}) {
        const std::string program = Bytes(folder + "/" + name);
        QCOMPARE(SpawnDetached({program}, nullptr), EACCES);  // the kernel's word
        HINSTANCE result = 0;
        const QString message = AnswerMessage(
            [&] { result = ShellExecuteA(Form1->Handle(), "open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL); });
        QCOMPARE(int(result), int(SE_ERR_ACCESSDENIED));
        QVERIFY2(message.contains("noexec") && message.contains(name), qPrintable(message));
    }
    QCOMPARE(int(ExamineFile(Bytes(folder + "/notes")).kind), int(FileKind::Document));
    QVERIFY(Records().isEmpty());
    QVERIFY(umount2(volume.c_str(), MNT_DETACH) == 0);
    QVERIFY(rmdir(volume.c_str()) == 0);
}

// A program file cut short and grown again, over and over, while the shell
// reads it: a mapped file would fault (SIGBUS) once its pages went away.
void ShellTest::fileChangingWhileRead()
{
    const QString program = Home("changing");
    Write(program, PatchedElf(-1, {}), kExecutable);
    const std::string path = Bytes(program);
    std::atomic<bool> stop = false;
    std::thread changer([&] {
        const QByteArray elf = PatchedElf(-1, {});
        while (!stop) {
            const int fd = open(path.c_str(), O_WRONLY);
            if (fd < 0)
                continue;
            (void)!ftruncate(fd, 0);
            (void)!write(fd, elf.constData(), size_t(elf.size()));
            (void)!ftruncate(fd, 64LL << 20);
            close(fd);
        }
    });
    int programs = 0;
    for (int i = 0; i < 2000; ++i) {
        programs += ExamineFile(path).kind != FileKind::Document;
    }
    stop = true;
    changer.join();
    QVERIFY(programs > 0);  // it was seen whole at least some of the time
    QFile::remove(program);
}

void ShellTest::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "two  words";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("semicolon") << "a; touch CANARY";
    QTest::newRow("command substitution") << "$(touch CANARY)";
    QTest::newRow("backticks") << "`touch CANARY`";
    QTest::newRow("field codes") << "%f %u %F %U %c %k";
    QTest::newRow("hash and question mark") << "#what?";
    QTest::newRow("leading dash") << "-rf --help";
    QTest::newRow("newline") << "line\nbreak";
    QTest::newRow("tab") << "tab\there";
    QTest::newRow("backslash") << "back\\slash";
    QTest::newRow("star") << "*";
    QTest::newRow("terminal escape") << "\x1b]0;title\x07\x1b[2J";
    QTest::newRow("markup") << "<b>bold</b>";
    QTest::newRow("right-to-left override") << "\u202Etxt.exe";
    QTest::newRow("Cyrillic") << "Документ № 1";
    QTest::newRow("long path") << QString(120, 'd') + "/" + QString(120, 'e') + "/" + QString(80, 'f');
}

void ShellTest::hostileNames()
{
    QFETCH(QString, name);
    const QString folder = Home("hostile");
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    // As a document: the default application gets exactly that path.
    const QString document = folder + "/" + name + ".txt";
    Write(document, "plain text\n");
    const auto open = [&](const QString& file) {
        HINSTANCE result = 0;
        const QString message = AnswerMessage([&] {
            result = ShellExecuteA(Form1->Handle(), "open", Bytes(file).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        });
        QVERIFY2(message.isNull(), qPrintable(message));
        QCOMPARE(int(result), int(SHELL_EXECUTE_OK));
    };
    open(document);
    QTRY_COMPARE(Records().size(), 1);
    QCOMPARE(Values(Records().first(), "arg").mid(1), QStringList{document});
    // As a console program, through the terminal: it starts as exactly that file.
    const QString program = folder + "/" + name;
    QFile::remove(program);
    QVERIFY(QFile::copy(Fixture("recorder_console"), program));
    open(program);
    QTRY_COMPARE(Records().size(), 2);
    QCOMPARE(Values(Records().last(), "arg").join("|"), program);
    QVERIFY2(!QFile::exists(folder + "/CANARY") && !QFile::exists(Home("CANARY")), "nothing else ran");
    QVERIFY(QFile::remove(program) && QFile::remove(document));
}

void ShellTest::namesInMessages_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-to-left override hiding a script") << QByteArray("photo\u202Egpj.sh") << "photo\\u202Egpj.sh";
    QTest::newRow("right-to-left override hiding a program") << QByteArray("bill\u202Etxt.bin") << "bill\\u202Etxt.bin";
    QTest::newRow("zero-width space") << QByteArray("zero\u200Bwidth.txt") << "zero\\u200Bwidth.txt";
    QTest::newRow("newline") << QByteArray("line\nbreak.txt") << "line\\nbreak.txt";
    QTest::newRow("Latin-1") << QByteArray("caf\xE9.txt") << "caf\\xE9.txt";
    QTest::newRow("Latin-1 written out, with a backslash") << QByteArray("caf\\xE9.txt") << "caf\\\\xE9.txt";
    QTest::newRow("Latin-1's neighbour") << QByteArray("caf\xE8.txt") << "caf\\xE8.txt";
}

// The shell's messages show a name as the open dialog's list does: written
// out where it would not show as itself, so that a message about one file
// never reads like one about another, and no character in it hides or
// reorders what the message says.
void ShellTest::namesInMessages()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const std::string missing = Bytes(Home("messages")) + "/" + name.toStdString();
    const QString message = AnswerMessage(
        [&] { ShellExecuteA(Form1->Handle(), "open", missing.c_str(), nullptr, nullptr, SW_SHOWNORMAL); });
    QVERIFY2(message.contains("«\u2068") && message.contains(shown), qPrintable(message));
    QVERIFY2(!message.contains(QChar::ReplacementCharacter), qPrintable(message));
}

void ShellTest::commandsShareTheDialog()
{
    const QString first = Home("first.txt"), second = Home("second.txt");
    Write(first, "one\n");
    Write(second, "two\n");
    QAction* load = MenuAction("Load");
    QAction* open = MenuAction("OpenFiles");

    // Runs `command`; in its dialog checks what is filled in, then types
    // `choice` and confirms, or cancels when `choice` is empty.
    const auto run = [&](QAction* command, const QString& expectFilled, const QString& choice) {
        QString filled, title;
        WhileModal<OpenFileDialog>([&] { command->trigger(); },
                                   [&](OpenFileDialog* dialog) {
                                       title = dialog->windowTitle();
                                       auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                                       filled = dialog->SelectedFile();
                                       if (choice.isEmpty()) {
                                           dialog->reject();
                                           return;
                                       }
                                       edit->setText(choice);
                                       QTest::keyClick(edit, Qt::Key_Return);
                                   });
        QVERIFY(!title.isEmpty());
        QCOMPARE(filled, expectFilled);
    };

    run(load, QString(), first);
    QCOMPARE(Form1->OpenDialog1->FileName, Bytes(first));
    QTRY_COMPARE(Records().size(), 1);
    QCOMPARE(Values(Records().last(), "arg").mid(1), QStringList{first});

    run(open, first, QString());  // filled in from the other command; cancelled
    QCOMPARE(Form1->OpenDialog1->FileName, Bytes(first));

    run(open, first, second);
    QTRY_COMPARE(Records().size(), 2);
    run(load, second, second);  // the same file again opens it again
    QTRY_COMPARE(Records().size(), 3);
    QCOMPARE(Values(Records().last(), "arg").mid(1), QStringList{second});
    // One record for each choice confirmed: the cancel started nothing, and
    // whatever it had started would have long written its record.
    QCOMPARE(Values(Records().at(1), "arg").mid(1), QStringList{second});
}

// Each time the dialog opens it is made again from FileName alone: its
// folder shown, its name filled in and its row picked out, whatever the
// dialog showed when it last closed; with no FileName, the folder it starts
// in and no name.
void ShellTest::fileNameIsAllTheDialogKeeps()
{
    const QString first = Home("kept/first.txt"), second = Home("kept/other/second.txt");
    Write(first, "one\n");
    Write(second, "two\n");
    struct Shown {
        QString folder, name, row;
    };
    // Opens "Load", reads what it shows once its folder is listed, types
    // `typed` into the name line and cancels.
    const auto open = [](const QString& typed) {
        Shown shown;
        WhileModal<OpenFileDialog>("Load", [&](OpenFileDialog* dialog) {
            QTRY_VERIFY(dialog->Listed());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* view = dialog->findChild<QTreeView*>();
            if (!edit->text().isEmpty())
                QTRY_VERIFY(view->currentIndex().isValid());
            shown = {dialog->Folder(), edit->text(), view->currentIndex().data().toString()};
            dialog->GoTo(Home("kept"));
            edit->setText(typed);
            dialog->reject();
        });
        return shown;
    };
    const auto expect = [](const Shown& seen, const Shown& expected, const char* when) {
        // A null row: whichever, no name being filled in.
        QVERIFY2(
            seen.folder == expected.folder && seen.name == expected.name &&
                (expected.row.isNull() || seen.row == expected.row),
            qPrintable(QString("%1: expected the folder %2, the name «%3» and the row «%4»; saw %5, «%6», «%7»")
                           .arg(when, expected.folder, expected.name, expected.row, seen.folder, seen.name, seen.row)));
    };
    Form1->OpenDialog1->FileName = Bytes(second);
    expect(open("typed.txt"), {Home("kept/other"), "second.txt", "second.txt"}, "with FileName set");
    expect(open(QString()), {Home("kept/other"), "second.txt", "second.txt"},
           "again, after the dialog was cancelled elsewhere with another name typed");
    Form1->OpenDialog1->FileName = Bytes(first);
    expect(open(QString()), {Home("kept"), "first.txt", "first.txt"}, "with FileName changed");
    Form1->OpenDialog1->FileName.clear();
    expect(open("typed.txt"), {QDir::currentPath(), "", QString()}, "with no FileName");
}

void ShellTest::typedNameThatDoesNotExist()
{
    const QString missing = Home("no-such-document.txt");
    QString message;
    // The dialog is answered first; then the shell's message box comes.
    message = AnswerMessage([&] {
        WhileModal<OpenFileDialog>("OpenFiles", [&](OpenFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(missing);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    });
    QCOMPARE(Form1->OpenDialog1->FileName, Bytes(missing));
    QVERIFY2(message.contains("Не удаётся найти"), qPrintable(message));
}

void ShellTest::rememberedFolderIsGone()
{
    QDir().mkpath(Home("gone-soon"));
    const QString remembered = Home("gone-soon/report.txt");
    Form1->OpenDialog1->FileName = Bytes(remembered);
    QVERIFY(QDir(Home("gone-soon")).removeRecursively());
    // The dialog opens all the same.
    WhileModal<OpenFileDialog>("Load", [](OpenFileDialog* dialog) { dialog->close(); });
    QCOMPARE(Form1->OpenDialog1->FileName, Bytes(remembered));
}

void ShellTest::misbehavingPrograms_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("ends at once") << QByteArray("exit 3");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$");
    QTest::newRow("hangs") << QByteArray("exec sleep 600");
}

// Kills, however the test ends, the processes whose PIDs the programs wrote
// to `file`: only those, and only by PID.
struct KillsWrittenPids {
    QString file;
    ~KillsWrittenPids()
    {
        QFile pids(file);
        if (pids.open(QIODevice::ReadOnly))
            for (const QByteArray& pid : pids.readAll().split('\n'))
                if (pid.toInt() > 0)
                    kill(pid.toInt(), SIGKILL);
        QFile::remove(file);
    }
};

// Whether `pid` has ended (gone, or a zombie waiting for its parent).
bool Ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

void ShellTest::misbehavingPrograms()
{
    QFETCH(QByteArray, script);
    const QString program = Home("misbehaving");
    const KillsWrittenPids started{Home("misbehaving.pids")};
    Write(program, "#!/bin/sh\necho $$ >>'" + QFile::encodeName(started.file) + "'\n" + script + "\n", kExecutable);
    HINSTANCE result = 0;
    const QString message = AnswerMessage([&] {
        result = ShellExecuteA(Form1->Handle(), "open", Bytes(program).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    });
    QCOMPARE(int(result), int(SHELL_EXECUTE_OK));
    QVERIFY(message.isNull());
    QTRY_VERIFY(QFile(started.file).size() > 0);
    QFile pids(started.file);
    QVERIFY(pids.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pids.readAll().trimmed().toInt());
    QVERIFY(pid > 0);
    // The call returned while the hanging one still runs: we do not wait for it.
    if (script.startsWith("exec sleep"))
        QVERIFY2(!Ended(pid), "the hanging program runs on, apart from us");
    else
        QTRY_VERIFY(Ended(pid));
    // Whether it ended or not, it was never ours to reap.
    QVERIFY(!Zombies());
    // The window goes on answering: a reference text still opens.
    WhileModal<QDialog>("Help", [](QDialog* dialog) { dialog->close(); });
}

int main(int argc, char** argv)
{
    SetQtTestEnvironment();
    // No session bus: the program keeps itself off one, and its children not.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    MakeHome();
    TApplication application(argc, argv);
    ShellTest test;
    const int status = ExecTests(&test, argc, argv);
    delete home;
    return status;
}

#include "tst_shell.moc"
