// The environment, decided once before any thread starts: ours, and the one
// every program we start gets. And while threads read it: Qt takes
// DESKTOP_STARTUP_ID out as it connects to the display, while the font
// thread looks variables up. Real threads on the C library's own
// environment, many times over, each case in a child process of its own:
// QtTest's watchdog thread looks up its time-out in the environment as every
// test function begins, and would race the changes made here.
#include "platform/shell/process/Environment.h"

#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRounds = 3000;
constexpr int kAfter = 40;  // variables after the startup id, as a desktop's session has

std::string Later(int i) { return "LATER_" + std::to_string(i); }

// An environment with a session bus and a runtime folder, so that preparing
// it only moves the startup id, which comes first.
void StartupIdFirst()
{
    clearenv();
    setenv("DESKTOP_STARTUP_ID", "test-0_TIME1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    setenv("XDG_RUNTIME_DIR", "/r", 1);
}

// One round: the startup id among the first variables, the environment
// prepared as the program prepares it, then the id taken out while another
// thread looks up every later variable. Returns how many look-ups found nothing.
int MissedInOneRound(bool prepare)
{
    StartupIdFirst();
    for (int i = 0; i < kAfter; ++i)
        setenv(Later(i).c_str(), "1", 1);
    if (prepare)
        PrepareEnvironment();

    std::vector<std::string> names;
    for (int i = 0; i < kAfter; ++i)
        names.push_back(Later(i));
    std::atomic<bool> started = false, done = false;
    std::atomic<int> missed = 0;
    std::thread reader([&] {
        started = true;
        while (!done) {
            for (const std::string& name : names)
                if (!std::getenv(name.c_str()))
                    ++missed;
            std::this_thread::yield();
        }
    });
    // Both threads yield while they wait, so that where they share a core
    // neither keeps the other waiting for its time slice to end.
    while (!started)
        std::this_thread::yield();
    unsetenv("DESKTOP_STARTUP_ID");
    done = true;
    reader.join();
    return missed;
}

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
    void takingOutTheStartupIdHidesNoOtherVariable();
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
                                        << QStringList{bus, runtime, "HOME=/h", id}
                                        << QStringList{bus, runtime, "HOME=/h"} << QStringList{};
    QTest::newRow("a silent bus") << QStringList{bus, runtime} << true
                                  << QStringList{bus.left(25) + "unix:path=/dev/null", runtime}
                                  << QStringList{bus, runtime} << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/b"};
    QTest::newRow("no bus, no runtime folder")
        << QStringList{"TMPDIR=/t", id} << false << QStringList{"TMPDIR=/proc", nowhere, id} << QStringList{"TMPDIR=/t"}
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

void EnvironmentTest::takingOutTheStartupIdHidesNoOtherVariable()
{
    const int missed = InAChild([] {
        int missed = 0;
        for (int round = 0; round < kRounds; ++round)
            missed += MissedInOneRound(true);
        return missed;
    });
    QVERIFY2(missed >= 0, "the child doing the rounds did not end by itself");
    QVERIFY2(missed == 0, qPrintable(QStringLiteral("expected every variable found in %1 rounds, %2 look-ups found "
                                                    "nothing")
                                         .arg(kRounds)
                                         .arg(missed)));
}

QTEST_APPLESS_MAIN(EnvironmentTest)
#include "tst_environment.moc"
