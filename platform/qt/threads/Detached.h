// Work run on a thread nobody waits for (platform/workers/Workers.h), its
// result brought back to the window's thread through a Mailbox, which drops
// it once the one it was for has gone. Should no thread start, nothing
// comes back: to the window that is work still waited for, which Esc gives up.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/workers/Workers.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Mailbox {
public:
    // Results are run on `receiver`'s thread, while it is there.
    explicit Mailbox(QObject* receiver) : receiver_(receiver) {}

    // Runs `deliver` on the receiver's thread, unless Close() came first.
    // Safe on any thread.
    void Post(std::function<void()> deliver);
    // No more results: called on the receiver's thread before the receiver
    // goes. Those posted already go with it, unrun.
    void Close();

private:
    std::mutex mutex_;
    QObject* receiver_;  // null once closed
};

// Runs `work` away and hands its result to `done` on `mailbox`'s receiver.
// False when no thread started: nothing will come.
template <class Result>
bool RunAway(std::shared_ptr<Mailbox> mailbox, std::function<Result()> work, std::function<void(Result)> done)
{
    return RunDetached([mailbox = std::move(mailbox), work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(work());
        mailbox->Post([done = std::move(done), result] { done(std::move(*result)); });
    });
}

// Runs `work` away and hands its result to `done`: here, before this
// returns, when it comes within `patience`, so that what a file system
// answers at once is acted on at once; otherwise later, on `mailbox`'s
// receiver. True when `done` ran here. The calling thread waits for no more
// than `patience`, whatever the work is stuck in.
template <class Result>
bool RunAwayWaiting(std::shared_ptr<Mailbox> mailbox, std::chrono::milliseconds patience, std::function<Result()> work,
                    std::function<void(Result)> done)
{
    struct Handover {
        std::mutex mutex;
        std::condition_variable came;
        std::optional<Result> result;
        bool waiting = true;
    };
    auto handover = std::make_shared<Handover>();
    const bool started = RunDetached([handover, mailbox = std::move(mailbox), work = std::move(work), done]() mutable {
        Result result = work();
        std::lock_guard lock(handover->mutex);
        if (handover->waiting) {
            handover->result = std::move(result);
            handover->came.notify_one();
            return;
        }
        auto later = std::make_shared<Result>(std::move(result));
        mailbox->Post([done = std::move(done), later] { done(std::move(*later)); });
    });
    if (!started)
        return false;
    std::unique_lock lock(handover->mutex);
    handover->came.wait_for(lock, patience, [&] { return handover->result.has_value(); });
    handover->waiting = false;
    if (!handover->result)
        return false;
    Result result = std::move(*handover->result);
    lock.unlock();
    done(std::move(result));
    return true;
}
