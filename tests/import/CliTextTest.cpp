// yomitor-cli text: the memo's text for a file, by the same dispatch.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "LibreOfficeMaker.h"
#include "files/CodePage.h"
#include "import/ChildProcess.h"
#include "import/DocumentOpening.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

using support::ReadBytes;
using support::TempFolder;

// Holds no timeout flag, so a test that must tell a hang from a refusal calls RunChild itself, as
// RefusesWhatTheWindowRefuses does.
struct CliRun {
    int exitCode;
    std::string output;  // stdout and stderr together
};

// Puts args after the text subcommand and reads the output back from the log file. Runs in one
// folder share cli.out, so the exact comparisons below hold only if each run starts with an empty
// log.
CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {YOMITOR_CLI_PATH, "text"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string log = folder.Path() + "cli.out";
    const ChildResult run = RunChild(argv, log, std::chrono::seconds(60));
    return {run.exitCode, ReadBytes(log)};
}

TEST(ImportCliText, PrintsWhatTheMemoWouldShow) {
    TempFolder folder;
    const std::string dir = folder.Path() + "program";
    std::filesystem::create_directories(dir);
    // Planted before the first run, so the check after the loop fails if the runs leave an old
    // tmp00.txt in the --dir folder.
    folder.Write("program/tmp00.txt", "leftover");
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Line ends become CRLF, while HTML loses its tags and has its entities decoded: &amp;World
    // gives &World. The extension match is case-sensitive, so Upper.HTML prints its markup as
    // plain text. An empty .txt is a success with no output.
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
    // Exit code 1 means the file could not be opened, and the output must name it. Exit code 2
    // means wrong arguments: no file at all, or two of them.
    const CliRun missing = RunCli(folder, {"--dir", folder.Path(), folder.Path() + "missing.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("missing.txt"), std::string::npos) << missing.output;
    EXPECT_EQ(RunCli(folder, {}).exitCode, 2);
    EXPECT_EQ(RunCli(folder, {"a.txt", "b.txt"}).exitCode, 2);
}

// Every added kind prints exactly what the window's memo would get, and a
// refused file exits 1 with the window's message.
TEST(ImportCliText, AddedKindsPrintWhatTheWindowShows) {
    if (FindExecutable("soffice").empty() || FindExecutable("pdftotext").empty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    files::SetSystemCodePage("UTF-8");
    TempFolder folder;
    const std::string dir = folder.Path() + "program";
    std::filesystem::create_directories(dir);
    const char* text = "The cat sat.\n猫が座った。\n";
    for (const char* kind : {"docx", "odt", "pdf", "epub", "xlsx", "ods"}) {
        const bool sheet = std::string(kind) == "xlsx" || std::string(kind) == "ods";
        const std::string made =
            sheet ? testing::MakeWithLibreOffice(folder, "cells.csv", "cat,猫\n", kind,
                                                 testing::kCsvFilter)
                  : testing::MakeWithLibreOffice(folder, "story.txt", text, kind);
        ASSERT_FALSE(made.empty()) << kind << ": " << ReadBytes(folder.Path() + "maker.log");
        const CliRun run = RunCli(folder, {"--dir", dir, made});
        EXPECT_EQ(run.exitCode, 0) << kind << ": " << run.output;
        // Must come before the DocumentToText call, which works in the same folder within this
        // process and could leave its own tmp00.txt there. The removal after it keeps that file
        // from failing this check for the next kind; remove does not throw when there is nothing
        // to delete.
        EXPECT_FALSE(std::filesystem::exists(dir + "/tmp00.txt")) << kind;
        EXPECT_EQ(run.output, DocumentToText(made, dir + "/")) << kind;
        std::filesystem::remove(dir + "/tmp00.txt");
        // Equal outputs could both be empty or wrong, so known text is looked for as well. The CSV
        // cells cat and 猫 come out on one line with a space between them.
        EXPECT_NE(run.output.find(sheet ? "cat 猫" : "猫が座った。"), std::string::npos)
            << kind << ": " << run.output;
        // Unlike empty.txt, a file of no bytes is refused for these kinds.
        const CliRun empty =
            RunCli(folder, {"--dir", dir, folder.Write(std::string("e.") + kind, "")});
        EXPECT_EQ(empty.exitCode, 1) << kind;
        EXPECT_NE(empty.output.find(std::string("文書を開けません（空のファイルです）: e.") + kind),
                  std::string::npos)
            << empty.output;
    }
}

// What the window refuses, the tool refuses too, at once: a FIFO (which
// would wait for a writer for good), a device that never ends, a document
// over the size guard.
TEST(ImportCliText, RefusesWhatTheWindowRefuses) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.Path() + "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(::symlink("/dev/zero", (folder.Path() + "zero.txt").c_str()), 0);
    const std::string huge = folder.Write("huge.txt", "");
    // 256 << 20 is 268435456 bytes, so the file is a single byte past that.
    std::filesystem::resize_file(huge, (256ull << 20) + 1);  // sparse: costs no disk
    for (const char* name : {"pipe.txt", "zero.txt", "huge.txt"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> argv = {YOMITOR_CLI_PATH, "text", "--dir", folder.Path(),
                                         folder.Path() + name};
        const ChildResult run = RunChild(argv, folder.Path() + "cli.out", std::chrono::seconds(60));
        // A tool stuck opening the FIFO would be killed after 60 seconds and fail here instead of
        // hanging the test.
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.log.find(name), std::string::npos) << run.log;
        EXPECT_LT(run.log.size(), 1000u) << "the file's content was printed";
    }
}

}  // namespace
}  // namespace yomitor::import
