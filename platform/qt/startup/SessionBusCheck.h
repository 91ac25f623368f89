// Qt's bridge to screen readers is made when the first window is shown, on
// the user-interface thread, and first connects to the session bus, waiting
// for the bus's answer without a limit: a bus that has stopped answering (a
// hung or stopped bus daemon, or one starved on a loaded machine) would keep
// the window from ever appearing, the program running and saying nothing.
// SessionBusCheck says hello to the bus, on a thread of its own, from the
// start of start-up on; when the bus has not answered by the time the bridge
// is made, the bridge is made without it, and this run has no screen reader.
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

    // Makes Qt's accessibility bridge: over the session bus when the bus has
    // answered, or answers within `patience`; else without one.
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
