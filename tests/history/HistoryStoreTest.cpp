// AddToHistory, ResetHistory and the close-time compaction on real files.
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "files/CodePage.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using support::WriteBytes;
using testing::Exists;
using testing::FakeWindow;
using testing::ReadRows;
using testing::Words;

// Drives AddToHistory, ResetHistory and CompactHistory against real files in a temporary folder
// and checks what they leave on disk and what they show the user. FakeWindow records the boxes,
// and ReadRows opens the database over a connection of its own, so expectations rest on the stored
// rows and not on the store's own answers. Rows come back ordered by fld2, the time, so a position
// in the list stands for age. Some tests also step through the entries with Walk, which carries
// its position in window.word.
void ExpectResetBoxOnce(const FakeWindow& window) {
    // A failed ASSERT leaves just this helper, not the calling test; it is here so that
    // messages[0] below is not read from an empty vector.
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, files::Utf8ToSystem("大したことじゃない"));
    EXPECT_EQ(window.messages[0].caption, files::Utf8ToSystem("ちょっとしたトラブルの後始末"));
}

TEST(HistoryStore, FirstLookupCreatesFileWithOneRow) {
    TempFolder dir;
    FakeWindow window;
    // Shows that the file found later was made by the lookup and was not there beforehand.
    ASSERT_FALSE(Exists(HistoryPath(dir.Path())));
    AddToHistory(window, dir.Path(), "cat", "ねこ\r\n");
    EXPECT_TRUE(window.messages.empty());
    const auto rows = ReadRows(dir.Path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, "cat");
    EXPECT_EQ(rows[0].result, "ねこ\r\n");
    EXPECT_FALSE(rows[0].time.empty());
}

TEST(HistoryStore, SameWordTwiceKeepsOneRowWithSecondResultAndTime) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "dog", "first result");
    AddToHistory(window, dir.Path(), "cat", "neko");
    // Rows are oldest first, so index 0 is "dog" with the time of its first lookup; it must be
    // read before the next call replaces it.
    const std::string firstTime = ReadRows(dir.Path())[0].time;
    AddToHistory(window, dir.Path(), "dog", "second result");
    const auto rows = ReadRows(dir.Path());
    EXPECT_TRUE(window.messages.empty());
    // "dog" was stored first but now comes last: the repeat lookup gave it a new time, which moves
    // it behind "cat".
    ASSERT_EQ(Words(rows), (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(rows[1].result, "second result");
    // Times are compared as text, so this relies on later times also sorting later as strings, as
    // ORDER BY fld2 does.
    EXPECT_GT(rows[1].time, firstTime);
    EXPECT_EQ(rows[0].result, "neko");
}

TEST(HistoryStore, WordsDifferingInCaseAreOneWord) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "Apple", "upper");
    AddToHistory(window, dir.Path(), "apple", "lower");
    const auto rows = ReadRows(dir.Path());
    EXPECT_TRUE(window.messages.empty());
    ASSERT_EQ(rows.size(), 1u);
    // The spelling of the latest lookup wins along with its result; "Apple" is gone.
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
        // A new folder for each word keeps one word's rows out of the next round's expected list.
        TempFolder dir;
        FakeWindow window;
        AddToHistory(window, dir.Path(), "before", "b");
        AddToHistory(window, dir.Path(), word, "old");
        AddToHistory(window, dir.Path(), "after", "a");
        // The second store has to match the existing row by its quoted text. A failed match would
        // leave four rows, and too wide a match would lose "before" or "after".
        AddToHistory(window, dir.Path(), word, "new");
        EXPECT_TRUE(window.messages.empty());
        auto rows = ReadRows(dir.Path());
        ASSERT_EQ(Words(rows), (std::vector<std::string>{"before", "after", word}));
        EXPECT_EQ(rows[2].result, "new");
        EXPECT_EQ(rows[0].result, "b");
        EXPECT_EQ(rows[1].result, "a");

        // Found by the walk: "→" from the word wraps to the oldest,
        // "←" from "before" wraps back to the word.
        window.word = word;
        Walk(window, dir.Path(), HistoryMove::ShowNewer);
        EXPECT_EQ(window.word, "before");
        Walk(window, dir.Path(), HistoryMove::ShowOlder);
        EXPECT_EQ(window.word, word);
        EXPECT_EQ(window.text, "new");
    }
}

TEST(HistoryStore, BlankWordOrResultStoresNothing) {
    struct Case {
        const char* word;
        const char* result;
    };
    // Control characters such as \x01 count as blank too, not just spaces and line breaks.
    const Case kCases[] = {
        {"", "result"}, {"   ", "result"}, {"\t\r\n \x01", "result"},
        {"word", ""},   {"word", "  "},    {"word", "\r\n\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("[") + c.word + "] [" + c.result + "]");
        TempFolder dir;
        FakeWindow window;
        AddToHistory(window, dir.Path(), c.word, c.result);
        // Blank input must be turned away before the database is created, or an empty history
        // would be left behind.
        EXPECT_FALSE(Exists(HistoryPath(dir.Path())));
        EXPECT_TRUE(window.messages.empty());
        // With a history present, it stays as it was.
        AddToHistory(window, dir.Path(), "kept", "k");
        AddToHistory(window, dir.Path(), c.word, c.result);
        EXPECT_EQ(Words(ReadRows(dir.Path())), std::vector<std::string>{"kept"});
    }
}

TEST(HistoryStore, StoresValuesUntrimmed) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), " word\t", "\r\n result \r\n");
    const auto rows = ReadRows(dir.Path());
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
    // The explicit length 16 keeps the NUL that ends the header text; without it the string would
    // stop at 15 bytes. With the 4080 filler bytes the file is 4096 bytes long.
    const Case kCases[] = {
        {"zero bytes", ""},
        {"text", "this is not a database\r\n"},
        {"bad header", std::string("SQLite format 3\0", 16) + std::string(4080, '\xAB')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        FakeWindow window;
        WriteBytes(HistoryPath(dir.Path()), c.bytes);
        WriteBytes(HistoryPath(dir.Path()) + "-journal", std::string(1024, '\x5A'));
        // This lookup is spent on the reset: "cat" is not stored, which is why "dog" is the sole
        // row further down.
        AddToHistory(window, dir.Path(), "cat", "neko");
        ExpectResetBoxOnce(window);
        EXPECT_FALSE(Exists(HistoryPath(dir.Path())));
        EXPECT_FALSE(Exists(HistoryPath(dir.Path()) + "-journal")) << "thrown away with it";

        AddToHistory(window, dir.Path(), "dog", "inu");
        // The recorder is never cleared, so a count still at 1 means the second lookup showed no
        // box.
        EXPECT_EQ(window.messages.size(), 1u);
        const auto rows = ReadRows(dir.Path());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].word, "dog");
    }
}

TEST(HistoryStore, DatabaseWithoutTheTableIsThrownAway) {
    TempFolder dir;
    {
        // A sound database that opens without error but lacks tbl00, so the failure comes from the
        // missing table and not from the file format. The connection is closed before the lookup
        // opens the same file.
        storage::Catalog().Create(storage::ConnectionString(HistoryPath(dir.Path())));
        storage::Connection connection;
        connection.Open(storage::ConnectionString(HistoryPath(dir.Path())));
        connection.Execute("CREATE TABLE other(fld0 String)");
        connection.Close();
    }
    FakeWindow window;
    AddToHistory(window, dir.Path(), "cat", "neko");
    ExpectResetBoxOnce(window);
    EXPECT_FALSE(Exists(HistoryPath(dir.Path())));
}

TEST(HistoryStore, ResetHistoryShowsTheBoxAndDeletesTheFile) {
    TempFolder dir;
    FakeWindow window;
    // With no file to delete, the box is still shown.
    ResetHistory(window, dir.Path());
    ExpectResetBoxOnce(window);

    AddToHistory(window, dir.Path(), "cat", "neko");
    ASSERT_TRUE(Exists(HistoryPath(dir.Path())));
    ResetHistory(window, dir.Path());
    // One box from each reset; the lookup in between added none.
    EXPECT_EQ(window.messages.size(), 2u);
    EXPECT_FALSE(Exists(HistoryPath(dir.Path())));
}

TEST(HistoryStore, LookupsWithinOneSecondKeepTheirOrder) {
    TempFolder dir;
    FakeWindow window;
    const std::vector<std::string> words = {"one", "two", "three", "four", "five", "six"};
    // These calls follow each other quickly, so times kept to the whole second would tie and leave
    // the sort order open.
    for (const auto& word : words) AddToHistory(window, dir.Path(), word, word + " result");
    AddToHistory(window, dir.Path(), "two", "again");
    const std::vector<std::string> expected = {"one", "three", "four", "five", "six", "two"};
    EXPECT_EQ(Words(ReadRows(dir.Path())), expected);

    // The walk sees the same order: "→" from the oldest visits them in turn.
    window.word = "one";
    // Starts at 1 because window.word already holds expected[0]. Walk writes the word it shows
    // back into the window, so each step goes on from the last.
    for (size_t i = 1; i < expected.size(); ++i) {
        Walk(window, dir.Path(), HistoryMove::ShowNewer);
        EXPECT_EQ(window.word, expected[i]);
    }
}

TEST(HistoryStore, CompactionWithoutHistoryCreatesNothing) {
    TempFolder dir;
    EXPECT_FALSE(CompactHistory(dir.Path()));
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.Path())));
    EXPECT_FALSE(Exists(HistoryPath(dir.Path())));
}

TEST(HistoryStore, CompactionKeepsEveryEntryAndLeavesNoScratchFile) {
    TempFolder dir;
    FakeWindow window;
    for (int i = 0; i < 50; ++i)
        AddToHistory(window, dir.Path(), "w" + std::to_string(i), std::string(500, 'a' + i % 26));
    // Removes w0 to w39, leaving the ten entries w40 to w49 and freed space for compaction to work
    // on. The word is set anew each time because Walk may have replaced it with the entry it
    // showed.
    for (int i = 0; i < 40; ++i) {
        window.word = "w" + std::to_string(i);
        Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    }
    const auto before = ReadRows(dir.Path());
    ASSERT_EQ(before.size(), 10u);
    EXPECT_TRUE(CompactHistory(dir.Path()));
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.Path())));
    const auto after = ReadRows(dir.Path());
    // Equal word lists also mean equal lengths, which keeps before[i] in range in the loop below.
    ASSERT_EQ(Words(after), Words(before));
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].result, before[i].result);
}

}  // namespace
}  // namespace yomitor::history
