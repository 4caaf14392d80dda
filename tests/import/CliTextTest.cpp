// yomitor-cli text: the memo's text for a file, by the same dispatch.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"
#include "import/ChildProcess.h"

namespace yomitor::import {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

struct CliRun {
    int exitCode;
    std::string output;  // stdout and stderr together
};

CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {YOMITOR_CLI_PATH, "text"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string log = folder.Path() + "/cli.out";
    const ChildResult run = RunChild(argv, log, std::chrono::seconds(60));
    return {run.exitCode, ReadBytes(log)};
}

TEST(ImportCliText, PrintsWhatTheMemoWouldShow) {
    TempFolder folder;
    const std::string dir = folder.Path() + "/program";
    std::filesystem::create_directories(dir);
    folder.Write("program/tmp00.txt", "leftover");
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case kCases[] = {
        {"plain.txt", "one\ntwo", "one\r\ntwo"},
        {"page.html", "<p>Hello</p><p>&amp;World</p>", "Hello&World"},
        {"Upper.HTML", "<p>raw</p>", "<p>raw</p>"},
        {"empty.txt", "", ""},
    };
    for (const Case& c : kCases) {
        const CliRun run = RunCli(folder, {"--dir", dir, folder.Write(c.name, c.bytes)});
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        EXPECT_EQ(run.output, c.expected) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/tmp00.txt"));
}

TEST(ImportCliText, FailuresExitNonZero) {
    TempFolder folder;
    const CliRun missing = RunCli(folder, {"--dir", folder.Path(), folder.Path() + "/missing.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("missing.txt"), std::string::npos) << missing.output;
    EXPECT_EQ(RunCli(folder, {}).exitCode, 2);
    EXPECT_EQ(RunCli(folder, {"a.txt", "b.txt"}).exitCode, 2);
}

// What the window refuses, the tool refuses too, at once: a FIFO (which
// would wait for a writer for good), a device that never ends, a document
// over the size guard.
TEST(ImportCliText, RefusesWhatTheWindowRefuses) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.Path() + "/pipe.txt").c_str(), 0600), 0);
    ::symlink("/dev/zero", (folder.Path() + "/zero.txt").c_str());
    const std::string huge = folder.Write("huge.txt", "");
    std::filesystem::resize_file(huge, (256ull << 20) + 1);  // sparse: costs no disk
    for (const char* name : {"pipe.txt", "zero.txt", "huge.txt"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> argv = {YOMITOR_CLI_PATH, "text", "--dir", folder.Path(),
                                         folder.Path() + "/" + name};
        const ChildResult run =
            RunChild(argv, folder.Path() + "/cli.out", std::chrono::seconds(60));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.log.find(name), std::string::npos) << run.log;
        EXPECT_LT(run.log.size(), 1000u) << "the file's content was printed";
    }
}

}  // namespace
}  // namespace yomitor::import
