// What the program keeps in mind of the desktop: whether a screen reader
// runs, learnt once from the session's accessibility bus and then followed
// by its signals, and the desktop entries, read once and read again only
// when one is added, changed or removed. In a private session (run under
// tests/x11/with-x.sh): its bus, the real accessibility-bus launcher, and a
// stand-in of it that comes and goes (tests/x11/a11y-status.py); the
// entries in a private XDG home.
#include "platform/shell/desktop/DesktopEntries.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

QTemporaryDir* home = nullptr;  // the private XDG home, made before anything asks GIO
QString Home(const QString& rest = {}) { return home->path() + "/" + rest; }

const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The entries in folders of their own: "share" is there from the start,
// "data/applications" (the user's) is not, though the folder it would be
// in is.
void MakeHome()
{
    home = new QTemporaryDir;
    QDir().mkpath(Home("share/applications"));
    QDir().mkpath(Home("data"));
    qputenv("XDG_DATA_DIRS", Home("share").toUtf8());
    qputenv("XDG_DATA_HOME", Home("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", Home("config").toUtf8());
}

// What dbus-send printed for `arguments` on the session bus, or nullopt,
// with what it said on standard error in `error`, when it failed.
std::optional<QString> DbusSend(const QStringList& arguments, QString* error = nullptr)
{
    QProcess send;
    send.start("dbus-send", QStringList{"--session", "--print-reply=literal"} + arguments);
    const bool done = send.waitForFinished(kHangMs);
    if (error)
        *error = QString::fromLocal8Bit(send.readAllStandardError());
    if (!done || send.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(send.readAllStandardOutput()).trimmed();
}

const QStringList kProperty{"--dest=org.a11y.Bus", "/org/a11y/bus"};

// The accessibility bus's ScreenReaderEnabled as dbus-send reads it, or
// nullopt when it cannot be read.
std::optional<bool> BusSays()
{
    const auto said = DbusSend(kProperty + QStringList{"org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status",
                                                       "string:ScreenReaderEnabled"});
    if (said && said->endsWith("true"))
        return true;
    if (said && said->endsWith("false"))
        return false;
    return std::nullopt;
}

// Sets it as a screen reader does; what dbus-send said when it failed.
QString SetOnBus(bool enabled)
{
    QString error;
    const auto said = DbusSend(kProperty + QStringList{"org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                                       "string:ScreenReaderEnabled",
                                                       enabled ? "variant:boolean:true" : "variant:boolean:false"},
                               &error);
    return said ? QString() : "dbus-send failed: " + error;
}

// The stand-in for the launcher, owning the bus's name until it goes.
struct StandIn {
    QProcess process;
    explicit StandIn(bool enabled)
    {
        process.start("/usr/bin/python3", {QFINDTESTDATA("x11/a11y-status.py"), enabled ? "true" : "false"});
    }
    bool Ready() { return process.waitForReadyRead(kHangMs) && process.readLine().trimmed() == "ready"; }
    ~StandIn()
    {
        process.terminate();
        process.waitForFinished(kHangMs);
    }
};

// The Terminal key the program finds for `program`, as text.
QString TerminalOf(const QString& program)
{
    const auto wants = DesktopEntryWantsTerminal(QFile::encodeName(program).toStdString());
    return wants ? (*wants ? "true" : "false") : "none";
}

}  // namespace

class DesktopWatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accessibilityBusComesAndGoes();
    void screenReaderTurnedOnAndOff();
    void entriesFollowed_data();
    void entriesFollowed();
};

// As the program does once its window is drawn.
void DesktopWatchTest::initTestCase()
{
    LearnScreenReader();
    IndexDesktopEntries();
}

// With no accessibility bus there is no screen reader; one that comes is
// asked once, and one that goes is none, without asking.
void DesktopWatchTest::accessibilityBusComesAndGoes()
{
    QString error;
    QVERIFY2(!DbusSend({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetNameOwner",
                        "string:org.a11y.Bus"},
                       &error),
             "expected this session to have no accessibility bus yet, saw one");
    QVERIFY2(!ScreenReaderRunning(), "expected no screen reader with no accessibility bus, saw one");
    const int asked = ScreenReaderQuestions();
    {
        StandIn standIn(true);
        QVERIFY2(standIn.Ready(), qPrintable("the stand-in for the launcher did not start: " +
                                             QString::fromLocal8Bit(standIn.process.readAllStandardError())));
        QTRY_VERIFY2(ScreenReaderRunning(), "expected the screen reader of the accessibility bus that came, saw none");
        QCOMPARE(ScreenReaderQuestions(), asked + 1);
    }
    QTRY_VERIFY2(!ScreenReaderRunning(), "expected no screen reader once the accessibility bus went, still saw one");
    QVERIFY2(ScreenReaderQuestions() == asked + 1,
             qPrintable(QString("expected the bus's going heard, not asked (%1 questions), saw %2")
                            .arg(asked + 1)
                            .arg(ScreenReaderQuestions())));
}

// The real launcher: its state set from outside while the program runs is
// the next answer, heard from the bus's signal without a new question.
void DesktopWatchTest::screenReaderTurnedOnAndOff()
{
    const int before = ScreenReaderQuestions();
    QString error;
    QVERIFY2(DbusSend(kProperty + QStringList{"org.a11y.Bus.GetAddress"}, &error),
             qPrintable("the session's accessibility-bus launcher did not start: " + error));
    const auto found = BusSays();
    QVERIFY2(found, "the launcher's ScreenReaderEnabled could not be read");
    // Its coming is asked once, as any bus's that comes.
    QTRY_COMPARE(ScreenReaderQuestions(), before + 1);
    QTRY_COMPARE(ScreenReaderRunning(), *found);
    for (const bool enabled : {!*found, *found, !*found}) {
        const QString failed = SetOnBus(enabled);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QTRY_VERIFY2(ScreenReaderRunning() == enabled,
                     qPrintable(QString("expected the screen reader %1 once the bus said so, saw it %2")
                                    .arg(enabled ? "on" : "off", enabled ? "off" : "on")));
    }
    QVERIFY2(ScreenReaderQuestions() == before + 1,
             qPrintable(QString("expected the changes heard, not asked (%1 questions), saw %2")
                            .arg(before + 1)
                            .arg(ScreenReaderQuestions())));
    const QString failed = SetOnBus(*found);  // as the session had it
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void DesktopWatchTest::entriesFollowed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("before");  // the entry's Terminal key, "none" without one
    QTest::addColumn<QString>("after");
    QTest::newRow("added") << "share/applications"
                           << "none"
                           << "true";
    QTest::newRow("changed") << "share/applications"
                             << "true"
                             << "false";
    QTest::newRow("removed") << "share/applications"
                             << "false"
                             << "none";
    QTest::newRow("added where there was no folder") << "data/applications"
                                                     << "none"
                                                     << "true";
}

// An entry for a program of its own, as it was and as it is made next, is
// what the lookup finds, without the program having to start anew; and
// lookups meanwhile read nothing.
void DesktopWatchTest::entriesFollowed()
{
    QFETCH(QString, folder);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString name = QString(QTest::currentDataTag()).replace(' ', '-');
    const QString program = Home("bin/" + name);
    const QString entry = Home(folder + "/" + name + ".desktop");
    Write(program, "#!/bin/sh\n", kExecutable);
    const auto writeEntry = [&](const QString& terminal) {
        if (terminal == "none")
            QVERIFY(QFile::remove(entry));
        else
            Write(entry, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                             "\nTerminal=" + terminal.toUtf8() + "\nExec=" + QFile::encodeName(program) + "\n");
    };
    if (before != "none")
        writeEntry(before);
    QTRY_COMPARE(TerminalOf(program), before);
    writeEntry(after);
    QTRY_COMPARE(TerminalOf(program), after);
    constexpr int kLookups = 50;
    const int readings = DesktopEntryReadings();
    for (int i = 0; i < kLookups; ++i)
        QCOMPARE(TerminalOf(program), after);
    // GIO may still tell a change late, once or twice.
    QVERIFY2(DesktopEntryReadings() - readings < kLookups,
             qPrintable(QString("expected %1 lookups answered from the index, saw the entries read %2 times")
                            .arg(kLookups)
                            .arg(DesktopEntryReadings() - readings)));
}

int main(int argc, char** argv)
{
    MakeHome();
    SetQtTestEnvironment();
    QApplication app(argc, argv);
    DesktopWatchTest test;
    return ExecTests(&test, argc, argv);
}

#include "tst_desktopwatch.moc"
