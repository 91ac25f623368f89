// One clock for every figure: milliseconds on the monotonic clock.
#pragma once

#include <ctime>

inline double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
