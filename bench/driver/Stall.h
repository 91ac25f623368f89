// How long a program stops answering: its window is pinged over and over,
// and each answer shows that its event loop went round.
#pragma once

#include "XSession.h"

class StallWatch {
public:
    StallWatch(XSession& x, Window w) : x_(x), w_(w) {}

    // One step, to run between events: takes in the answer to the ping
    // outstanding, or sends the next one.
    void operator()();
    // The slowest answer so far, or the time the one still outstanding has
    // waited, in ms.
    double longestMs() const { return longestMs_; }

private:
    XSession& x_;
    Window w_;
    long pending_ = 0;
    double sentAt_ = 0;
    double longestMs_ = 0;
};
