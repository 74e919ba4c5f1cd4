#pragma once

// CPU time of the calling thread, for benchmarks: the embedded database engine works in the caller's
// thread, and other processes on a busy machine do not count.
//
//   CpuTimer timer;
//   timer.start();
//   ... work ...
//   double ms = timer.elapsedMs();

#include <ctime>

class CpuTimer
{
public:
    void start() { m_start = now(); }
    double elapsedMs() const { return (now() - m_start) / 1e6; }

private:
    static double now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e9 + ts.tv_nsec;
    }
    double m_start = 0;
};
