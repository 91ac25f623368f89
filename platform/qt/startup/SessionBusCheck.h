// Qt's bridge to screen readers is made when the first window is shown, on
// the user-interface thread, and first connects to the session bus, waiting
// for the bus's answer without a limit: a bus that has stopped answering (a
// hung or stopped bus daemon, or one starved on a loaded machine) would keep
// the window from ever appearing, the program running and saying nothing.
// SessionBusCheck says hello to the bus, on a thread of its own, from the
// start of start-up on; when the bus has not answered by the time the bridge
// is made, the bridge is made without it, and this run has no screen reader.
// When it has, Qt's connection to the bus is made on a thread while the
// window is built, so that the bridge finds it ready.
// Programs started later see the environment as it was.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class SessionBusCheck {
public:
    SessionBusCheck();
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    // Once the application object exists: when the bus has answered, or
    // answers within `patience`, connects Qt to it on a thread of its own,
    // for the accessibility bridge Qt makes when the first window is shown;
    // else makes the bridge here, without a bus.
    void MakeBridge(std::chrono::milliseconds patience);

private:
    void Ask(const std::string& socket);

    int stop_ = -1;  // an eventfd: written when the answer is no longer waited for
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;  // guarded by mutex_
    bool answered_ = true;  // written by the asker before `finished_`
    std::thread asker_;  // last, so that it starts after everything it uses
};
