// The summaries of repeated measurements the benchmarks print: the median
// (what a reader meets on a usual try), a high percentile, and the best
// (other load on the machine only ever adds time).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Fail.h"

namespace yomitor::bench {

// The value at the share (0 to 1) of the sorted values: 0.5 the median,
// 0.99 the 99th percentile. Stops the run when there are no values: a
// figure of nothing would print as a measurement.
inline double Percentile(std::vector<double> values, double share) {
    if (values.empty()) Fail("no measurements to summarise");
    std::sort(values.begin(), values.end());
    // The small addition keeps 0.99 of 300 at 297, as whole numbers give.
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size()) + 1e-9);
    return values[std::min(values.size() - 1, at)];
}

inline double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

inline double Best(const std::vector<double>& values) {
    if (values.empty()) Fail("no measurements to summarise");
    return *std::min_element(values.begin(), values.end());
}

}  // namespace yomitor::bench
