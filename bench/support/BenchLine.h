// The machine-readable figure line every benchmark prints beside its own
// human lines, for scripts/bench to gather into one table:
//
//   BENCH<TAB>figure<TAB>value<TAB>unit<TAB>baseline<TAB>baseline value<TAB>ratio<TAB>target
//
// The target is free text such as "<= 1.5", or "-" when the figure has none.
#pragma once

#include <cstdio>
#include <string>

namespace yomitor::bench {

// Prints one figure measured against a baseline of the same run; the ratio
// is value / baselineValue.
inline void PrintBenchLine(const std::string& figure, double value, const std::string& unit,
                           const std::string& baseline, double baselineValue,
                           const std::string& target = "-") {
    const double ratio = baselineValue != 0 ? value / baselineValue : 0;
    std::printf("BENCH\t%s\t%.6g\t%s\t%s\t%.6g\t%.4g\t%s\n", figure.c_str(), value, unit.c_str(),
                baseline.c_str(), baselineValue, ratio, target.c_str());
    std::fflush(stdout);
}

}  // namespace yomitor::bench
