// The handlers that stand in for Qt's while the program starts are called on
// whichever thread logs, while the user-interface thread puts them in place
// and takes them away. Built with ThreadSanitizer, which fails the run on
// any access to their state that is not ordered.
#include "platform/qt/startup/DisplayCheck.h"
#include "platform/qt/startup/NoRuntimeFolder.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::atomic<long> received{0};

// Stands first, so that nothing is printed and every message is counted.
void Count(QtMsgType, const QMessageLogContext&, const QString&) { ++received; }

}  // namespace

int main()
{
    qInstallMessageHandler(Count);
    // NoRuntimeFolder stands in only without a runtime folder.
    unsetenv("XDG_RUNTIME_DIR");
    std::atomic<bool> done{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&done, t] {
            while (!done) {
                qDebug("from thread %d", t);
                qWarning("from thread %d", t);
            }
        });
    const int rounds = 2000;
    for (int i = 0; i < rounds; ++i) {
        const NoRuntimeFolder runtime;
        const DisplayCheck check("tst_messagehandlers");
    }
    done = true;
    for (std::thread& t : loggers)
        t.join();
    // The loggers ran all along: without messages the rounds proved nothing.
    if (received < rounds) {
        std::fprintf(stderr, "FAIL: expected at least %d messages through the handlers, saw %ld\n", rounds,
                     received.load());
        return 1;
    }
    std::printf("ok: %d rounds of the handlers coming and going, %ld messages from 4 threads\n", rounds,
                received.load());
    return 0;
}
