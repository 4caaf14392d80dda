// Children run at once under one time limit and one wait hook: each result
// in the order asked, the ones still running when the limit passes or the
// hook gives up killed with their whole group, the others untouched.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A child that writes past its share of the scratch space is stopped by
// the kernel, and the others of the same run with it, at once: their
// output would be refused with the first one's.
TEST(ImportChildren, OneChildPastItsFileSizeLimitStopsTheOthers) {
    TempFolder folder;
    ChildRequest dense = Shell(
        folder, "dense",
        "exec dd if=/dev/zero of='" + folder.Path() + "dense.out' bs=64k count=64 2>/dev/null");
    dense.fileSizeLimit = 256 << 10;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ChildResult> results =
        RunChildren({Shell(folder, "other", "exec sleep 600"), dense}, std::chrono::minutes(5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].fileTooLarge);
    EXPECT_EQ(fs::file_size(folder.Path() + "dense.out"), 256u << 10);
    EXPECT_TRUE(results[0].stopped);
    EXPECT_FALSE(results[0].timedOut);
    for (const char* name : {"other", "dense"}) EXPECT_TRUE(SleeperGone(folder, name));
}

// The memory and processor limits are set on the child as the kernel
// reports them back (in /proc/self/limits), and a child that asks for more
// address space than its limit does not get it.
TEST(ImportChildren, MemoryAndProcessorTimeAreLimited) {
    TempFolder folder;
    ChildRequest limits = Shell(folder, "limits", "cat /proc/self/limits");
    limits.memoryLimit = 512ull << 20;
    const ChildResult run = RunChildren({limits}, std::chrono::seconds(30)).front();
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Max address space         536870912            536870912"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("Max cpu time              61                   61"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("Max core file size        0                    0"), std::string::npos)
        << run.log;

    // A shell holding 200 MB in a variable: refused under 128 MB, fine
    // without a limit.
    ChildRequest greedy =
        Shell(folder, "greedy", "x=$(head -c 200000000 /dev/zero | tr '\\0' a); echo ${#x}");
    greedy.memoryLimit = 128ull << 20;
    EXPECT_NE(RunChildren({greedy}, std::chrono::seconds(60)).front().log, "200000000\n");
    greedy.memoryLimit = 0;
    EXPECT_EQ(RunChildren({greedy}, std::chrono::seconds(60)).front().log, "200000000\n");
}

// A child started by an ordinary user reaches no server on this machine's
// loopback: a real socket listens on 127.0.0.1, a forked process of user
// nobody (when the test runs as root; otherwise the test's own user) can
// connect to it directly, and its child started by RunChild cannot.
TEST(ImportChildren, AChildOfAnOrdinaryUserCannotReachTheNetwork) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 16), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);  // nobody writes its log here
    // 0: connected; 1: refused or unreachable; 2: could not become nobody.
    auto tryAs = [&](bool throughChild) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
            if (throughChild) {
                const ChildResult run =
                    RunChild({FindExecutable("bash"), "-c", "exec 3<>/dev/tcp/127.0.0.1/" + port},
                             folder.Path() + "child.log", std::chrono::seconds(20));
                ::_exit(run.exitCode == 0 ? 0 : 1);
            }
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            ::_exit(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                        ? 0
                        : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    };
    ASSERT_EQ(tryAs(false), 0) << "the ordinary user cannot reach the test's own server";
    EXPECT_EQ(tryAs(true), 1) << ReadBytes(folder.Path() + "child.log");
    ::close(server);
}

}  // namespace
}  // namespace yomitor::import
