// The history listing and the "yomitor-cli history" command over it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HistoryTestSupport.h"
#include "files/ComponentError.h"
#include "history/HistoryListing.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using support::WriteBytes;
using testing::FakeWindow;

// Storing "alpha" a second time replaces its earlier entry instead of adding one, so four stores
// leave three entries and "alpha" moves from oldest to newest: beta, gamma, alpha.
TEST(HistoryListing, ListsEntriesOldestFirstWithTheirTimes) {
    TempFolder dir;
    FakeWindow window;
    for (const char* word : {"alpha", "beta", "gamma"}) AddToHistory(window, dir.Path(), word, "r");
    AddToHistory(window, dir.Path(), "alpha", "again");
    const auto entries = ReadHistoryListing(dir.Path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].word, "beta");
    EXPECT_EQ(entries[1].word, "gamma");
    EXPECT_EQ(entries[2].word, "alpha");
    for (size_t i = 0; i < entries.size(); ++i) {
        // "YYYY-MM-DD HH:MM:SS..." and strictly increasing.
        ASSERT_GE(entries[i].time.size(), 19u) << entries[i].time;
        // In "2024-01-02 03:04:05" index 4 is the first dash and index 13 the first colon, so
        // these two checks pin the layout without knowing the actual time.
        EXPECT_EQ(entries[i].time[4], '-');
        EXPECT_EQ(entries[i].time[13], ':');
        if (i > 0) {
            // Text comparison is enough here because the fields run from year down to the smallest
            // unit at fixed width. The comparison is strict, so two stores sharing one time would
            // fail it.
            EXPECT_LT(entries[i - 1].time, entries[i].time);
        }
    }
}

TEST(HistoryListing, NoFileAndEmptyTableListNothing) {
    TempFolder dir;
    // A folder without a history file counts as an empty history, not as an error.
    EXPECT_TRUE(ReadHistoryListing(dir.Path()).empty());
    FakeWindow window;
    AddToHistory(window, dir.Path(), "only", "r");
    // The removal starts from the window's word, so it has to name the stored entry first. What
    // remains is a history file whose table has no rows.
    window.word = "only";
    Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    EXPECT_TRUE(ReadHistoryListing(dir.Path()).empty());
}

TEST(HistoryListing, UnreadableFileRaises) {
    TempFolder dir;
    WriteBytes(HistoryPath(dir.Path()), "garbage, not a database");
    // Unlike a missing file, a file that is present but is no database must throw, so that damage
    // is not mistaken for an empty history.
    EXPECT_THROW(ReadHistoryListing(dir.Path()), ComponentError);
}

TEST(HistoryListing, FormatKeepsEachEntryOnOneLine) {
    const std::vector<HistoryEntry> entries = {
        {"2024-01-02 03:04:05.006", "cat"},
        {"2024-01-02 03:04:05.007", "two\twords\r\nline"},
    };
    // A tab separates time from word and a newline ends the entry, so neither may survive inside a
    // word. Each such character becomes one space: the tab gives one, "\r\n" gives two.
    EXPECT_EQ(FormatHistoryListing(entries),
              "2024-01-02 03:04:05.006\tcat\n2024-01-02 03:04:05.007\ttwo words  line\n");
    EXPECT_EQ(FormatHistoryListing({}), "");
}

using testing::RunResult;

// Only the program path is quoted here. The arguments reach the command line as written, which
// lets callers add their own quotes and redirections.
RunResult RunCli(const std::string& arguments) {
    return testing::RunCommand(std::string("'") + YOMITOR_CLI_PATH + "' " + arguments);
}

TEST(HistoryListing, CommandPrintsTheHistory) {
    TempFolder dir;
    RunResult empty = RunCli("history --dir '" + dir.Path() + "'");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.output, "");

    FakeWindow window;
    AddToHistory(window, dir.Path(), "first", "r1");
    AddToHistory(window, dir.Path(), "second", "r2");
    // Taken from the library after both stores, so the command must print exactly what the listing
    // functions produce.
    const std::string expected = FormatHistoryListing(ReadHistoryListing(dir.Path()));
    // The folder given with and without its trailing delimiter.
    std::string folder = dir.Path();
    for (const std::string& arg : {folder, folder.substr(0, folder.size() - 1)}) {
        RunResult listed = RunCli("history --dir '" + arg + "'");
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.output, expected);
    }
    // The tab before and the newline after make the search match a whole word column, not part of
    // a longer word.
    EXPECT_NE(expected.find("\tfirst\n"), std::string::npos);
    EXPECT_LT(expected.find("\tfirst\n"), expected.find("\tsecond\n"));
}

TEST(HistoryListing, CommandFailsOnBadArgumentsAndUnreadableFile) {
    TempFolder dir;
    // Status 2 stands for wrong usage, either an unknown option or "--dir" without its value;
    // status 1, below, for a history that cannot be read.
    EXPECT_EQ(RunCli("history --bogus 2>/dev/null").status, 2);
    EXPECT_EQ(RunCli("history --dir 2>/dev/null").status, 2);
    WriteBytes(HistoryPath(dir.Path()), "garbage, not a database");
    RunResult broken = RunCli("history --dir '" + dir.Path() + "' 2>/dev/null");
    EXPECT_EQ(broken.status, 1);
    // With stderr discarded, this shows that a failed listing leaves nothing on stdout that a
    // script could take for entries.
    EXPECT_EQ(broken.output, "");
}

// Another user's private folder: refused, not listed as an empty history.
TEST(HistoryListing, CommandsRefuseAFolderTheyCannotRead) {
    // Only root can start a command as "nobody" through runuser, so other users skip the test.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;  // 0700, root's
    FakeWindow window;
    AddToHistory(window, dir.Path(), "secret", "r1");
    for (const char* command : {"history", "wordbook"}) {
        // The trailing 2>&1 joins stderr to the captured output, where the error message is looked
        // for.
        const RunResult refused =
            testing::RunCommand("runuser -u nobody -- '" + std::string(YOMITOR_CLI_PATH) + "' " +
                                command + " --dir '" + dir.Path() + "' 2>&1");
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_NE(refused.output.find("cannot read " + dir.Path() + ": Permission denied"),
                  std::string::npos)
            << refused.output;
        EXPECT_EQ(refused.output.find("secret"), std::string::npos);
    }
}

}  // namespace
}  // namespace yomitor::history
