// Start-up to the first shown window: the real main window (with its popup,
// settings and fonts) against a bare Qt window, each a whole process.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLine.h"

extern char** environ;

namespace {
double RunOnceMs(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::exit(1);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Times {
    double best;
    double median;
};

// Best and median of several runs; the best is the figure, since other load
// on the machine only ever adds time.
Times Measure(std::vector<std::string> args, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(RunOnceMs(args));
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}
}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char folder[] = "/tmp/yomitor-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string dir = std::string(folder) + "/";
    RunOnceMs({WINDOW_PROGRAM, "bare"});  // warm the caches for both
    RunOnceMs({WINDOW_PROGRAM, "yomitor", dir});
    const Times bare = Measure({WINDOW_PROGRAM, "bare"}, 21);
    const Times ours = Measure({WINDOW_PROGRAM, "yomitor", dir}, 21);
    std::printf(
        "%-44s %12.1f ms  baseline %10.1f ms (bare Qt window)  ratio %.2f"
        "  (medians %.1f and %.1f ms)\n",
        "start-up to first shown window, best of 21", ours.best, bare.best, ours.best / bare.best,
        ours.median, bare.median);
    yomitor::bench::PrintBenchLine("start-up to first shown window, best of 21", ours.best, "ms",
                                   "bare Qt window", bare.best);
    std::filesystem::remove_all(dir);
    return 0;
}
