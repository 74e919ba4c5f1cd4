#pragma once

// CPU time for benchmarks: of the calling thread by default (the embedded database engine works in
// the caller's thread, and other processes on a busy machine do not count), or of the whole process
// (the engine's own threads too: the machine time a run costs).
//
//   CpuTimer timer;                              // CpuTimer timer(CpuTimer::Process);
//   timer.start();
//   ... work ...
//   double ms = timer.elapsedMs();

#include <ctime>

class CpuTimer
{
public:
    enum Scope
    {
        Thread,
        Process
    };
    explicit CpuTimer(Scope scope = Thread)
        : m_clock(scope == Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID)
    {}
    void start() { m_start = now(); }
    double elapsedMs() const { return (now() - m_start) / 1e6; }

private:
    double now() const
    {
        timespec ts;
        clock_gettime(m_clock, &ts);
        return ts.tv_sec * 1e9 + ts.tv_nsec;
    }
    clockid_t m_clock;
    double m_start = 0;
};
