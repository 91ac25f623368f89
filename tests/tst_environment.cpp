// The environment while threads read it: Qt takes DESKTOP_STARTUP_ID out as
// it connects to the display, while the font thread looks variables up.
// Real threads on the C library's own environment, many times over.
#include "platform/shell/Environment.h"

#include <QTest>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kRounds = 3000;
constexpr int kAfter = 40;  // variables after the startup id, as a desktop's session has

std::string Later(int i) { return "LATER_" + std::to_string(i); }

// The environment as it was before the test, put back after it.
class SavedEnvironment {
public:
    SavedEnvironment()
    {
        for (char** e = environ; *e; ++e)
            entries_.emplace_back(*e);
    }
    ~SavedEnvironment()
    {
        clearenv();
        // Copied in: putenv would keep pointers into strings about to go.
        for (const std::string& entry : entries_)
            if (const size_t equals = entry.find('='); equals != std::string::npos)
                setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }

private:
    std::vector<std::string> entries_;
};

// An environment with a session bus, so that preparing it only moves the
// startup id, which comes first.
void StartupIdFirst()
{
    clearenv();
    setenv("DESKTOP_STARTUP_ID", "test-0_TIME1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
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
        while (!done)
            for (const std::string& name : names)
                if (!std::getenv(name.c_str()))
                    ++missed;
    });
    while (!started) {
    }
    unsetenv("DESKTOP_STARTUP_ID");
    done = true;
    reader.join();
    return missed;
}

}  // namespace

class EnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void startupIdMovesToTheEnd();
    void takingOutTheStartupIdHidesNoOtherVariable();
};

void EnvironmentTest::startupIdMovesToTheEnd()
{
    const SavedEnvironment saved;
    StartupIdFirst();
    PrepareEnvironment();
    QStringList order;
    for (char** e = environ; *e; ++e)
        order << QString::fromLocal8Bit(*e);
    QCOMPARE(order, (QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null", "DESKTOP_STARTUP_ID=test-0_TIME1"}));
    QVERIFY(!SessionBusKeptOff());
}

void EnvironmentTest::takingOutTheStartupIdHidesNoOtherVariable()
{
    const SavedEnvironment saved;
    int missed = 0;
    for (int round = 0; round < kRounds; ++round)
        missed += MissedInOneRound(true);
    QVERIFY2(missed == 0, qPrintable(QStringLiteral("expected every variable found in %1 rounds, %2 look-ups found "
                                                    "nothing")
                                         .arg(kRounds)
                                         .arg(missed)));
}

QTEST_APPLESS_MAIN(EnvironmentTest)
#include "tst_environment.moc"
