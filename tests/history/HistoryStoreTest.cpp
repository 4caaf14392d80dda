// AddToHistory, ResetHistory and the close-time compaction on real files.
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "files/CodePage.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"

namespace yomitor::history {
namespace {

using testing::Exists;
using testing::FakeWindow;
using testing::ReadRows;
using testing::TempDir;
using testing::Words;
using testing::WriteBytes;

void ExpectResetBoxOnce(const FakeWindow& window) {
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, files::Utf8ToSystem("大したことじゃない"));
    EXPECT_EQ(window.messages[0].caption, files::Utf8ToSystem("ちょっとしたトラブルの後始末"));
}

TEST(HistoryStore, FirstLookupCreatesFileWithOneRow) {
    TempDir dir;
    FakeWindow window;
    ASSERT_FALSE(Exists(HistoryPath(dir.AppDir())));
    AddToHistory(window, dir.AppDir(), "cat", "ねこ\r\n");
    EXPECT_TRUE(window.messages.empty());
    const auto rows = ReadRows(dir.AppDir());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, "cat");
    EXPECT_EQ(rows[0].result, "ねこ\r\n");
    EXPECT_FALSE(rows[0].time.empty());
}

TEST(HistoryStore, SameWordTwiceKeepsOneRowWithSecondResultAndTime) {
    TempDir dir;
    FakeWindow window;
    AddToHistory(window, dir.AppDir(), "dog", "first result");
    AddToHistory(window, dir.AppDir(), "cat", "neko");
    const std::string firstTime = ReadRows(dir.AppDir())[0].time;
    AddToHistory(window, dir.AppDir(), "dog", "second result");
    const auto rows = ReadRows(dir.AppDir());
    EXPECT_TRUE(window.messages.empty());
    ASSERT_EQ(Words(rows), (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(rows[1].result, "second result");
    EXPECT_GT(rows[1].time, firstTime);
    EXPECT_EQ(rows[0].result, "neko");
}

TEST(HistoryStore, WordsDifferingInCaseAreOneWord) {
    TempDir dir;
    FakeWindow window;
    AddToHistory(window, dir.AppDir(), "Apple", "upper");
    AddToHistory(window, dir.AppDir(), "apple", "lower");
    const auto rows = ReadRows(dir.AppDir());
    EXPECT_TRUE(window.messages.empty());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, "apple");
    EXPECT_EQ(rows[0].result, "lower");
}

// Words that would change a statement built by plain concatenation.
TEST(HistoryStore, QuotedWordsAreStoredReplacedAndFound) {
    const char* const kWords[] = {
        "it's",
        "say \"hi\"",
        "a\\\"b",
        "\"",
        "'",
        "''\"\"",
        "x\" OR \"\"=\"",
        "'; DROP TABLE tbl00; --",
        "\" ; DELETE FROM tbl00 WHERE \"\"=\"",
    };
    for (const char* word : kWords) {
        SCOPED_TRACE(word);
        TempDir dir;
        FakeWindow window;
        AddToHistory(window, dir.AppDir(), "before", "b");
        AddToHistory(window, dir.AppDir(), word, "old");
        AddToHistory(window, dir.AppDir(), "after", "a");
        AddToHistory(window, dir.AppDir(), word, "new");
        EXPECT_TRUE(window.messages.empty());
        auto rows = ReadRows(dir.AppDir());
        ASSERT_EQ(Words(rows), (std::vector<std::string>{"before", "after", word}));
        EXPECT_EQ(rows[2].result, "new");
        EXPECT_EQ(rows[0].result, "b");
        EXPECT_EQ(rows[1].result, "a");

        // Found by the walk: "→" from the word wraps to the oldest,
        // "←" from "before" wraps back to the word.
        window.word = word;
        NavigateHistory(window, dir.AppDir(), kShowNewer);
        EXPECT_EQ(window.word, "before");
        NavigateHistory(window, dir.AppDir(), kShowOlder);
        EXPECT_EQ(window.word, word);
        EXPECT_EQ(window.text, "new");
    }
}

TEST(HistoryStore, BlankWordOrResultStoresNothing) {
    struct Case {
        const char* word;
        const char* result;
    };
    const Case kCases[] = {
        {"", "result"}, {"   ", "result"}, {"\t\r\n \x01", "result"},
        {"word", ""},   {"word", "  "},    {"word", "\r\n\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("[") + c.word + "] [" + c.result + "]");
        TempDir dir;
        FakeWindow window;
        AddToHistory(window, dir.AppDir(), c.word, c.result);
        EXPECT_FALSE(Exists(HistoryPath(dir.AppDir())));
        EXPECT_TRUE(window.messages.empty());
        // With a history present, it stays as it was.
        AddToHistory(window, dir.AppDir(), "kept", "k");
        AddToHistory(window, dir.AppDir(), c.word, c.result);
        EXPECT_EQ(Words(ReadRows(dir.AppDir())), std::vector<std::string>{"kept"});
    }
}

TEST(HistoryStore, StoresValuesUntrimmed) {
    TempDir dir;
    FakeWindow window;
    AddToHistory(window, dir.AppDir(), " word\t", "\r\n result \r\n");
    const auto rows = ReadRows(dir.AppDir());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, " word\t");
    EXPECT_EQ(rows[0].result, "\r\n result \r\n");
}

// A "shdic" that is not a usable history: the box once, the file deleted
// with its journal, and the next lookup starts a new history without a box.
TEST(HistoryStore, UnusableFileIsThrownAwayAndStartedAfresh) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"zero bytes", ""},
        {"text", "this is not a database\r\n"},
        {"bad header", std::string("SQLite format 3\0", 16) + std::string(4080, '\xAB')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FakeWindow window;
        WriteBytes(HistoryPath(dir.AppDir()), c.bytes);
        WriteBytes(HistoryPath(dir.AppDir()) + "-journal", std::string(1024, '\x5A'));
        AddToHistory(window, dir.AppDir(), "cat", "neko");
        ExpectResetBoxOnce(window);
        EXPECT_FALSE(Exists(HistoryPath(dir.AppDir())));
        EXPECT_FALSE(Exists(HistoryPath(dir.AppDir()) + "-journal")) << "thrown away with it";

        AddToHistory(window, dir.AppDir(), "dog", "inu");
        EXPECT_EQ(window.messages.size(), 1u);
        const auto rows = ReadRows(dir.AppDir());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].word, "dog");
    }
}

TEST(HistoryStore, DatabaseWithoutTheTableIsThrownAway) {
    TempDir dir;
    {
        storage::Catalog().Create(storage::ConnectionString(HistoryPath(dir.AppDir())));
        storage::Connection connection;
        connection.Open(storage::ConnectionString(HistoryPath(dir.AppDir())));
        connection.Execute("CREATE TABLE other(fld0 String)");
        connection.Close();
    }
    FakeWindow window;
    AddToHistory(window, dir.AppDir(), "cat", "neko");
    ExpectResetBoxOnce(window);
    EXPECT_FALSE(Exists(HistoryPath(dir.AppDir())));
}

TEST(HistoryStore, ResetHistoryShowsTheBoxAndDeletesTheFile) {
    TempDir dir;
    FakeWindow window;
    ResetHistory(window, dir.AppDir());
    ExpectResetBoxOnce(window);

    AddToHistory(window, dir.AppDir(), "cat", "neko");
    ASSERT_TRUE(Exists(HistoryPath(dir.AppDir())));
    ResetHistory(window, dir.AppDir());
    EXPECT_EQ(window.messages.size(), 2u);
    EXPECT_FALSE(Exists(HistoryPath(dir.AppDir())));
}

TEST(HistoryStore, LookupsWithinOneSecondKeepTheirOrder) {
    TempDir dir;
    FakeWindow window;
    const std::vector<std::string> words = {"one", "two", "three", "four", "five", "six"};
    for (const auto& word : words) AddToHistory(window, dir.AppDir(), word, word + " result");
    AddToHistory(window, dir.AppDir(), "two", "again");
    const std::vector<std::string> expected = {"one", "three", "four", "five", "six", "two"};
    EXPECT_EQ(Words(ReadRows(dir.AppDir())), expected);

    // The walk sees the same order: "→" from the oldest visits them in turn.
    window.word = "one";
    for (size_t i = 1; i < expected.size(); ++i) {
        NavigateHistory(window, dir.AppDir(), kShowNewer);
        EXPECT_EQ(window.word, expected[i]);
    }
}

TEST(HistoryStore, CompactionWithoutHistoryCreatesNothing) {
    TempDir dir;
    EXPECT_FALSE(CompactHistory(dir.AppDir()));
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.AppDir())));
    EXPECT_FALSE(Exists(HistoryPath(dir.AppDir())));
}

TEST(HistoryStore, CompactionKeepsEveryEntryAndLeavesNoScratchFile) {
    TempDir dir;
    FakeWindow window;
    for (int i = 0; i < 50; ++i)
        AddToHistory(window, dir.AppDir(), "w" + std::to_string(i), std::string(500, 'a' + i % 26));
    for (int i = 0; i < 40; ++i) {
        window.word = "w" + std::to_string(i);
        NavigateHistory(window, dir.AppDir(), kRemoveEntry);
    }
    const auto before = ReadRows(dir.AppDir());
    ASSERT_EQ(before.size(), 10u);
    EXPECT_TRUE(CompactHistory(dir.AppDir()));
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.AppDir())));
    const auto after = ReadRows(dir.AppDir());
    ASSERT_EQ(Words(after), Words(before));
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].result, before[i].result);
}

}  // namespace
}  // namespace yomitor::history
