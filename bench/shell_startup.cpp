// Start-up to the first shown window: the real main window (with its popup,
// settings and fonts) against a bare Qt window, each a whole process, in an
// empty program folder and in one with the shipped dictionaries present
// (the bare window started in the same folder).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Fail.h"
#include "Programs.h"
#include "ShippedDictionaries.h"
#include "Statistics.h"
#include "TempFolder.h"

namespace {

using namespace yomitor::bench;

constexpr int kRuns = 21;

double RunOnceMs(const std::vector<std::string>& args) {
    const ProgramRun run = RunProgram(args);
    if (run.status != 0) Fail(args[1] + " window failed");
    return run.seconds * 1e3;
}

struct Times {
    double best;
    double median;
};

// Best and median of several runs; the best is the figure, since other load
// on the machine only ever adds time.
Times Measure(const std::vector<std::string>& args) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) times.push_back(RunOnceMs(args));
    return {Best(times), Median(times)};
}

// Our window and the bare one in the folder, and their figures.
void Compare(const std::string& what, const std::string& folder) {
    RunOnceMs({WINDOW_PROGRAM, "bare", folder});  // warm the caches for both
    RunOnceMs({WINDOW_PROGRAM, "yomitor", folder});
    const Times bare = Measure({WINDOW_PROGRAM, "bare", folder});
    const Times ours = Measure({WINDOW_PROGRAM, "yomitor", folder});
    const std::string figure =
        "start-up to first shown window, " + what + ", best of " + std::to_string(kRuns);
    std::printf(
        "%-44s %12.1f ms  baseline %10.1f ms (bare Qt window)  ratio %.2f"
        "  (medians %.1f and %.1f ms)\n",
        figure.c_str(), ours.best, bare.best, ours.best / bare.best, ours.median, bare.median);
    PrintBenchLine(figure, ours.best, "ms", "bare Qt window, same folder", bare.best, "<= 2.5");
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TempFolder empty("startup");
    Compare("no dictionaries", empty.Path());
    const std::string shipped = ShippedDictionaries(DICTBUILD_PROGRAM, "startup-shipped");
    Compare("shipped dictionaries present", shipped);
    std::filesystem::remove_all(shipped);
    return 0;
}
