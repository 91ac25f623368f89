// The environment, decided once before any thread starts: ours, and the one
// every program we start gets. The C library's own environment, each case in
// a child process of its own: QtTest's watchdog thread looks up its time-out
// in the environment as every test function begins, and would race the
// changes made here.
#include "platform/shell/process/Environment.h"

#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What `run` returns, run in a child process of one thread; -1 if the child
// did not end by itself.
int InAChild(const std::function<int()>& run)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        const int result = run();
        const bool written = write(pipe_ends[1], &result, sizeof result) == sizeof result;
        _exit(written ? 0 : 1);
    }
    close(pipe_ends[1]);
    int result = -1;
    if (child < 0 || read(pipe_ends[0], &result, sizeof result) != sizeof result)
        result = -1;
    close(pipe_ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : -1;
}

}  // namespace

class EnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void oursAndTheirs_data();
    void oursAndTheirs();
    void theStartupIdIsKeptOutOfOurs();
};

void EnvironmentTest::oursAndTheirs_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<bool>("busSilent");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("differences");
    const QString nowhere = "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null",
                  bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/b";
    const QString runtime = "XDG_RUNTIME_DIR=/r", id = "DESKTOP_STARTUP_ID=x_TIME1";
    QTest::newRow("a bus that answers") << QStringList{bus, id, runtime, "HOME=/h"} << false
                                        << QStringList{bus, runtime, "HOME=/h"} << QStringList{bus, runtime, "HOME=/h"}
                                        << QStringList{};
    QTest::newRow("a silent bus") << QStringList{bus, runtime} << true
                                  << QStringList{bus.left(25) + "unix:path=/dev/null", runtime}
                                  << QStringList{bus, runtime} << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/b"};
    QTest::newRow("no bus, no runtime folder")
        << QStringList{"TMPDIR=/t", id} << false << QStringList{"TMPDIR=/proc", nowhere} << QStringList{"TMPDIR=/t"}
        << QStringList{"DBUS_SESSION_BUS_ADDRESS", "TMPDIR=/t"};
    // A scale factor named holds our font resolution at the base one.
    const QString scale = "QT_SCALE_FACTOR=2", dpi = "QT_FONT_DPI=192", base = "QT_FONT_DPI=96";
    QTest::newRow("a scale factor and a font resolution")
        << QStringList{bus, runtime, scale, dpi} << false << QStringList{bus, runtime, scale, base}
        << QStringList{bus, runtime, scale, dpi} << QStringList{dpi};
    QTest::newRow("a scale factor alone")
        << QStringList{bus, runtime, scale} << false << QStringList{bus, runtime, scale, base}
        << QStringList{bus, runtime, scale} << QStringList{"QT_FONT_DPI"};
    QTest::newRow("a font resolution alone")
        << QStringList{bus, runtime, dpi} << false << QStringList{bus, runtime, dpi} << QStringList{bus, runtime, dpi}
        << QStringList{};
}

// What PrepareEnvironment makes of `given`: our environment, in its order,
// the one for programs we start, and the differences GIO's launches undo
// (a name alone: theirs has none). Later changes to ours reach no program.
void EnvironmentTest::oursAndTheirs()
{
    QFETCH(QStringList, given);
    QFETCH(bool, busSilent);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, differences);
    const auto table = [](char* const* e) {
        QStringList entries;
        for (; *e; ++e)
            entries << QString::fromLocal8Bit(*e);
        return entries;
    };
    QString seen;
    const int matched = InAChild([&] {
        clearenv();
        for (const QString& entry : given)
            putenv(strdup(entry.toLocal8Bit().constData()));
        PrepareEnvironment(busSilent);
        setenv("LATER", "1", 1);
        QStringList told;
        for (const auto& [name, value] : ChildDifferences())
            told << QString::fromStdString(name) + (value ? "=" + QString::fromLocal8Bit(value) : QString());
        const QStringList o = table(environ), t = table(ChildEnvironment());
        const bool right = o == ours + QStringList{"LATER=1"} && t == theirs && told == differences;
        if (!right)
            std::fprintf(stderr, "ours: %s\ntheirs: %s\ndifferences: %s\n", qPrintable(o.join(' ')),
                         qPrintable(t.join(' ')), qPrintable(told.join(' ')));
        return right ? 1 : 0;
    });
    QVERIFY2(matched == 1, qPrintable(QString("expected ours %1, theirs %2, differences %3; the child saw otherwise "
                                              "(its standard error above) or did not end (%4)")
                                          .arg(ours.join(' '), theirs.join(' '), differences.join(' '))
                                          .arg(matched)));
}

// Preparing writes the environment while the program has one thread: once
// prepared, nothing is left for Qt to take out as it connects (it removes
// DESKTOP_STARTUP_ID there), so the table our threads read stays where it is.
void EnvironmentTest::theStartupIdIsKeptOutOfOurs()
{
    const int right = InAChild([] {
        clearenv();
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/b", 1);
        setenv("DESKTOP_STARTUP_ID", "test-1 \"x\"_TIME2", 1);
        setenv("XDG_RUNTIME_DIR", "/r", 1);
        PrepareEnvironment();
        char** const table = environ;
        const bool kept = StartupId() == "test-1 \"x\"_TIME2", gone = !std::getenv("DESKTOP_STARTUP_ID");
        unsetenv("DESKTOP_STARTUP_ID");  // what Qt does as it connects
        const bool still = environ == table && std::getenv("XDG_RUNTIME_DIR");
        if (!kept || !gone || !still)
            std::fprintf(stderr,
                         "kept for the window: %s (%s); out of ours: %d; table in place after Qt's removal: %d\n",
                         kept ? "yes" : "no", StartupId().c_str(), gone, still);
        return kept && gone && still ? 1 : 0;
    });
    QVERIFY2(right == 1, qPrintable(QString("expected the startup id kept for the window, out of our environment, and "
                                            "the table unmoved; the child saw otherwise (its standard error above) or "
                                            "did not end (%1)")
                                        .arg(right)));
}

QTEST_APPLESS_MAIN(EnvironmentTest)
#include "tst_environment.moc"
