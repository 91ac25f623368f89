/*
 * Keeps one ping outstanding at a time and records the longest wait for an answer, counting one
 * still unanswered at each step.
 */
#include "Stall.h"

#include "Clock.h"

#include <algorithm>

void StallWatch::operator()()
{
    const double now = NowMs();
    if (pending_ && x_.pongs.count(pending_)) {
        longestMs_ = std::max(longestMs_, x_.pongs[pending_] - sentAt_);
        x_.pongs.erase(pending_);
        pending_ = 0;
    }
    if (pending_) {
        longestMs_ = std::max(longestMs_, now - sentAt_);
        return;
    }
    pending_ = x_.NewPingId();
    sentAt_ = now;
    x_.Ping(w_, pending_);
}
