// The benchmarks' shared support: a temporary folder goes when the run
// stops early through Fail (which skips destructors), but a child made by
// fork() that exits leaves its parent's folders alone; a kept folder stays;
// the command line takes only the names its usage shows; the percentiles
// are those whole numbers give.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Options.h"
#include "Statistics.h"
#include "TempFolder.h"

namespace yomitor::bench {
namespace {

namespace fs = std::filesystem;

// Runs body in a child process; its exit status, and the line it wrote to
// the pipe it was given.
struct ChildOutcome {
    int status = -1;
    std::string line;
};

template <typename Body>
ChildOutcome InChild(Body body) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        body(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        outcome.line.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void Say(int fd, const std::string& text) {
    const std::string line = text + "\n";
    ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(BenchTempFolder, GoesWhenTheRunFailsButNotWhenAForkedChildExits) {
    const ChildOutcome run = InChild([](int fd) {
        TempFolder folder("support-test");
        std::FILE* file = std::fopen((folder / "figures.txt").c_str(), "w");
        std::fclose(file);
        Say(fd, folder.Path());
        // A child of the run that exits through exit(), as a failing
        // measuring child does: the run's folder must survive it.
        const pid_t child = ::fork();
        if (child == 0) std::exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        Say(fd, fs::exists(folder / "figures.txt") ? "kept after the child" : "lost");
        Fail("stopping early");
    });
    EXPECT_EQ(run.status, 1);
    const std::string path = FirstLine(run.line);
    ASSERT_FALSE(path.empty());
    EXPECT_NE(run.line.find("kept after the child"), std::string::npos) << run.line;
    EXPECT_FALSE(fs::exists(path)) << path;
}

TEST(BenchTempFolder, KeptFolderStaysAndOthersGoAtTheEndOfTheirScope) {
    std::string kept, gone;
    {
        TempFolder keep("support-test");
        TempFolder other("support-test");
        keep.Keep();
        kept = keep.Path();
        gone = other.Path();
        EXPECT_EQ(kept.back(), '/');
        EXPECT_NE(kept.find("yomitor-bench-support-test-"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_FALSE(fs::exists(gone));
    fs::remove_all(kept);
}

TEST(BenchOptions, TakesTheNamesOfTheUsageLineOnly) {
    const std::string usage = "usage: x [--rows N] [--keep 1] [--model PATH]";
    struct Case {
        std::vector<std::string> args;
        int status;  // 0: parsed
    };
    const Case kCases[] = {
        {{"x", "--rows", "7", "--model", "m.bin"}, 0},
        {{"x"}, 0},
        {{"x", "--words", "7"}, 1},  // not in the usage line
        {{"x", "--rows"}, 1},        // no value
        {{"x", "--rows", "7x"}, 1},  // not a number
        {{"x", "rows", "7"}, 1},
    };
    for (const Case& c : kCases) {
        const ChildOutcome run = InChild([&](int fd) {
            std::vector<char*> argv;
            for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
            const Options options(static_cast<int>(argv.size()), argv.data(), usage);
            Say(fd, std::to_string(options.Number("--rows", 100)) + " " +
                        options.Text("--model", "default"));
        });
        EXPECT_EQ(run.status, c.status) << c.args.size() << " words: " << run.line;
    }
    const ChildOutcome parsed = InChild([&](int fd) {
        std::vector<std::string> args = {"x", "--rows", "7", "--model", "m.bin"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        const Options options(static_cast<int>(argv.size()), argv.data(), usage);
        Say(fd, std::to_string(options.Number("--rows", 100)) + " " +
                    options.Text("--model", "default") + " " +
                    std::to_string(options.Number("--keep", 0)));
    });
    EXPECT_EQ(FirstLine(parsed.line), "7 m.bin 0");
}

TEST(BenchStatistics, PercentilesAreThoseOfWholeNumbers) {
    std::vector<double> values;
    for (int i = 299; i >= 0; --i) values.push_back(i);
    EXPECT_EQ(Median(values), 150);
    EXPECT_EQ(Percentile(values, 0.99), 297);  // 300 * 99 / 100
    EXPECT_EQ(Percentile(values, 1.0), 299);
    EXPECT_EQ(Best(values), 0);
    EXPECT_EQ(Median({3.0}), 3.0);
    EXPECT_EQ(Median({4.0, 1.0}), 4.0);  // the upper of two, as before
}

}  // namespace
}  // namespace yomitor::bench
