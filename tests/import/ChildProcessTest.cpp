// Children run at once under one time limit and one wait hook: each result
// in the order asked, the ones still running when the limit passes or the
// hook gives up killed with their whole group, the others untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/ComponentError.h"
#include "import/ChildProcess.h"
#include "import/ChildWait.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;

// A shell child that writes its process id (and its background sleeper's)
// to a file, then runs script.
ChildRequest Shell(const TempFolder& folder, const std::string& name, const std::string& script) {
    return {{FindExecutable("sh"), "-c",
             "sleep 600 & echo $! > '" + folder.Path() + name + ".pid'; " + script},
            folder.Path() + name + ".log",
            0,
            {}};
}

// Whether the sleeper of the child is gone. A child killed before it
// started its sleeper has none, which counts as gone only when allowed.
bool SleeperGone(const TempFolder& folder, const std::string& name,
                 bool mayNotHaveStarted = false) {
    std::string pid = ReadBytes(folder.Path() + name + ".pid");
    pid = pid.substr(0, pid.find('\n'));
    if (pid.empty()) return mayNotHaveStarted;
    for (int i = 0; i < 100; ++i) {
        // Dead is gone, also as a zombie not yet reaped by whoever inherited it.
        const std::string stat = ReadBytes("/proc/" + pid + "/stat");
        const std::size_t state = stat.rfind(") ");
        if (state == std::string::npos || stat.compare(state + 2, 1, "Z") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ImportChildren, EachResultInOrderAndStragglersKilledAtTheLimit) {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ChildResult> results = RunChildren(
        {Shell(folder, "slow", "exec sleep 600"), Shell(folder, "quick", "echo done; exit 3"),
         Shell(folder, "plain", "echo fine")},
        std::chrono::milliseconds(400));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].timedOut);
    EXPECT_EQ(results[0].exitCode, -1);
    EXPECT_FALSE(results[1].timedOut);
    EXPECT_EQ(results[1].exitCode, 3);
    EXPECT_EQ(results[1].log, "done\n");
    EXPECT_FALSE(results[2].timedOut);
    EXPECT_EQ(results[2].exitCode, 0);
    EXPECT_EQ(results[2].log, "fine\n");
    // Every group is killed at the end, also the ones whose leader exited.
    for (const char* name : {"slow", "quick", "plain"}) EXPECT_TRUE(SleeperGone(folder, name));
}

TEST(ImportChildren, TheHookGivingUpAbandonsTheOnesStillRunning) {
    TempFolder folder;
    int calls = 0;
    const ChildWaitHook before = SetChildWaitHook([&] { return ++calls < 30; });
    const std::vector<ChildResult> results =
        RunChildren({Shell(folder, "quick", "exit 0"), Shell(folder, "slow", "exec sleep 600")},
                    std::chrono::minutes(5));
    SetChildWaitHook(before);
    EXPECT_EQ(calls, 30);
    EXPECT_FALSE(results[0].abandoned);
    EXPECT_EQ(results[0].exitCode, 0);
    EXPECT_TRUE(results[1].abandoned);
    EXPECT_FALSE(results[1].timedOut);
    EXPECT_TRUE(SleeperGone(folder, "slow"));
}

TEST(ImportChildren, AChildThatCannotStartStopsTheOthers) {
    TempFolder folder;
    ChildRequest unstartable = Shell(folder, "never", "exit 0");
    unstartable.logPath = folder.Path() + "no/such/folder/never.log";
    EXPECT_THROW(RunChildren({Shell(folder, "first", "exec sleep 600"), unstartable},
                             std::chrono::minutes(5)),
                 ComponentError);
    EXPECT_TRUE(SleeperGone(folder, "first", true));
    EXPECT_TRUE(RunChildren({}, std::chrono::seconds(1)).empty());
}

}  // namespace
}  // namespace yomitor::import
