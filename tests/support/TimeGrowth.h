// How a routine's time grows with its input, measured in one run: the best
// of a few timings on an input and on one twice its size. A linear routine
// gives about 2, a quadratic one about 4; tests allow 2.5.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace yomitor::support {

// The limit tests hold a doubling's ratio to.
inline constexpr double kLinearDoublingLimit = 2.5;

// The times of run on make(size) and on make(size * 2), each the best of
// rounds, in seconds for the number of runs a timing makes (repeats); the
// inputs are made outside the timing. Each timing runs the routine as often
// as it takes on the smaller input to last at least minimum, so that small
// inputs (which stay in the caches and in one regime of the allocator)
// still give times well above the clock's grain.
struct DoublingTimes {
    double small = 0;
    double large = 0;
    int repeats = 1;
    double Ratio() const { return large / std::max(small, 1e-9); }
};

inline DoublingTimes TimeDoubling(
    const std::function<std::string(std::size_t)>& make,
    const std::function<void(const std::string&)>& run, std::size_t size, int rounds = 5,
    std::chrono::milliseconds minimum = std::chrono::milliseconds(10)) {
    // glibc maps a large block afresh each time and gives freed memory back
    // at the top of the heap, so a routine that copies its input pays page
    // faults at one size and less at the other; kept memory makes both alike.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const std::string small = make(size);
    const std::string large = make(size * 2);
    auto best = [&](const std::string& input, int repeats) {
        double fastest = 1e30;
        for (int i = 0; i < rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r) run(input);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
        return fastest;
    };
    const double floor = std::chrono::duration<double>(minimum).count();
    DoublingTimes times;
    times.small = best(small, times.repeats);
    while (times.small < floor && times.repeats < (1 << 20)) {
        times.repeats *= 2;
        times.small = best(small, times.repeats);
    }
    times.large = best(large, times.repeats);
    return times;
}

// The time of run on make(size * 2) over its time on make(size) (TimeDoubling).
inline double DoublingRatio(const std::function<std::string(std::size_t)>& make,
                            const std::function<void(const std::string&)>& run, std::size_t size,
                            int rounds = 5,
                            std::chrono::milliseconds minimum = std::chrono::milliseconds(10)) {
    return TimeDoubling(make, run, size, rounds, minimum).Ratio();
}

}  // namespace yomitor::support
