// Timing for the benchmarks: wall time of a piece of work on the steady
// clock, the best of several rounds, and the processor time of this process
// with the children it has waited for.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace yomitor::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The wall time of one run of work.
template <typename Work>
double SecondsOf(Work&& work) {
    const auto start = Clock::now();
    work();
    return SecondsSince(start);
}
template <typename Work>
double MillisOf(Work&& work) {
    return SecondsOf(work) * 1e3;
}
template <typename Work>
double MicrosOf(Work&& work) {
    return SecondsOf(work) * 1e6;
}

// The best wall time of `rounds` runs of work: other load on the machine
// only ever adds time.
template <typename Work>
double BestSecondsOf(int rounds, Work&& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) best = std::min(best, SecondsOf(work));
    return best;
}

// Processor time so far, user and system, of this process and of its
// children that it has waited for.
inline double CpuSeconds() {
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        ::getrusage(who, &usage);
        total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// A wall time with the processor time spent in it.
struct Timing {
    double wall = 1e30;
    double cpu = 0;
};

// The best wall time of `rounds` runs of work, with that round's processor time.
template <typename Work>
Timing BestTimingOf(int rounds, Work&& work) {
    Timing best;
    for (int i = 0; i < rounds; ++i) {
        const double cpuBefore = CpuSeconds();
        const double wall = SecondsOf(work);
        if (wall < best.wall) best = {wall, CpuSeconds() - cpuBefore};
    }
    return best;
}

}  // namespace yomitor::bench
