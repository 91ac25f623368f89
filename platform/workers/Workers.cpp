#include "platform/workers/Workers.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

std::atomic<int> atWork{0};

// Takes a place among those at work; false when all are taken.
bool TakePlace()
{
    int now = atWork.load();
    do {
        if (now >= kMostWorkersAtWork)
            return false;
    } while (!atWork.compare_exchange_weak(now, now + 1));
    return true;
}

}  // namespace

bool RunDetached(std::function<void()> work)
{
    // Counted before the thread exists, so that the program, ending meanwhile,
    // already knows of it.
    if (!TakePlace())
        return false;
    try {
        std::thread([work = std::move(work)] {
            work();
            --atWork;
        }).detach();
    } catch (const std::system_error&) {
        --atWork;
        return false;
    }
    return true;
}

int DetachedAtWork() { return atWork; }

bool RunResident(std::function<void()> work)
{
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}
