#pragma once

#include <QtGlobal>
#include <ctime>

namespace bench {

// Nanoseconds of the monotonic clock; the probe in the started program reads the same clock,
// so times taken in two processes compare.
inline qint64 monotonicNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace bench
