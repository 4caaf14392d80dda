// NavigateHistory on real history files: the entry each walk gives, from
// the popup's word, and what it does to the files and the cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "HistoryTestSupport.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using support::WriteBytes;
using testing::CursorCounter;
using testing::Exists;
using testing::FakeWindow;
using testing::ReadRows;
using testing::Words;

// Googletest builds a new fixture for each test, so every test starts with its own folder, window
// and cursor counts.
class HistoryNavigation : public ::testing::Test {
  protected:
    TempFolder dir;
    FakeWindow window;
    CursorCounter cursor;  // what the walks show the hourglass with
    std::string AppDir() const { return dir.Path(); }

    // Stores first, second, third, in that order, and shows the popup.
    void StoreThree() {
        // Each result is the word plus " result", the form ExpectShown relies on. Store order sets
        // the age: "first" is the oldest, "third" the newest.
        for (const char* word : {"first", "second", "third"})
            AddToHistory(window, AppDir(), word, std::string(word) + " result");
        ASSERT_TRUE(window.messages.empty());
    }
    // The placeholder text differs from every stored result, so a test can tell a field that was
    // refilled from one that was left alone.
    void Show(const std::string& word) {
        window.word = word;
        window.text = "on display";
    }
    // Walks from the popup's word and shows what the walk gives.
    std::optional<HistoryEntryShown> Navigate(HistoryMove move) {
        // No value means the popup keeps its fields; an entry with empty strings clears them. The
        // tests below depend on that difference. A shown word also becomes the start of the next
        // walk.
        const auto shown = NavigateHistory(AppDir(), window.word, move, cursor);
        if (shown) {
            window.word = shown->word;
            window.text = shown->result;
        }
        return shown;
    }
    void ExpectShown(const std::string& word) {
        EXPECT_EQ(window.word, word);
        EXPECT_EQ(window.text, word.empty() ? "" : word + " result");
    }
};

TEST_F(HistoryNavigation, OlderAndNewerWalkAndWrapAround) {
    StoreThree();
    // From oldest to newest the ring is first, second, third. Older than "second" is "first", and
    // older again wraps to "third"; newer then wraps back to "first" and goes on to "second".
    Show("second");
    Navigate(HistoryMove::ShowOlder);
    ExpectShown("first");
    Navigate(HistoryMove::ShowOlder);
    ExpectShown("third");
    Navigate(HistoryMove::ShowNewer);
    ExpectShown("first");
    Navigate(HistoryMove::ShowNewer);
    ExpectShown("second");
    // Walking only reads: the rows and their order are the same afterwards.
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"first", "second", "third"}));
}

// A plain TEST needs a suite name of its own, since googletest does not allow TEST and TEST_F to
// share one.
TEST(HistoryMoves, TheDesignedModesAndEveryOtherValueActsAsNewer) {
    struct Case {
        int mode;
        HistoryMove move;
    };
    // Modes 0 to 3 each have their move. Everything else, whether just above the range, far above
    // it or negative, falls to ShowNewer.
    const Case kCases[] = {
        {0, HistoryMove::RemoveEntry}, {1, HistoryMove::ShowNewest},   {2, HistoryMove::ShowOlder},
        {3, HistoryMove::ShowNewer},   {4, HistoryMove::ShowNewer},    {7, HistoryMove::ShowNewer},
        {-1, HistoryMove::ShowNewer},  {1000, HistoryMove::ShowNewer},
    };
    for (const Case& c : kCases) EXPECT_EQ(HistoryMoveOfMode(c.mode), c.move) << c.mode;
}

TEST_F(HistoryNavigation, RemovalShowsNewerThenOlderNeighbour) {
    StoreThree();
    // Starting in the middle gives the removal a neighbour on both sides, so showing "third"
    // proves that the newer one is preferred.
    Show("second");
    Navigate(HistoryMove::RemoveEntry);
    ExpectShown("third");
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"first", "third"}));

    Navigate(HistoryMove::RemoveEntry);  // the newest: its older neighbour comes
    ExpectShown("first");
    EXPECT_EQ(Words(ReadRows(AppDir())), std::vector<std::string>{"first"});

    const auto last = Navigate(HistoryMove::RemoveEntry);  // the only one: both fields empty
    // Removing the last entry still returns a value, a complete entry with empty fields, and that
    // is what clears the popup.
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->complete);
    ExpectShown("");
    EXPECT_TRUE(ReadRows(AppDir()).empty());
    // Only the row goes; the file stays, with an empty table.
    EXPECT_TRUE(Exists(HistoryPath(AppDir())));
}

TEST_F(HistoryNavigation, RemovingTheOldestShowsTheNextNewer) {
    StoreThree();
    Show("first");
    Navigate(HistoryMove::RemoveEntry);
    ExpectShown("second");
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"second", "third"}));
}

TEST_F(HistoryNavigation, EmptyWordAfterLastRemovalMakesButtonsInert) {
    AddToHistory(window, AppDir(), "only", "only result");
    Show("only");
    Navigate(HistoryMove::RemoveEntry);
    ExpectShown("");
    // A row stored behind the popup's back must not come up either.
    AddToHistory(window, AppDir(), "later", "later result");
    // Set apart from the empty word so that a move which wrongly cleared or refilled the text
    // would show.
    window.text = "kept";
    cursor.Reset();
    // ShowNewest is left out because it does not start from the popup's word and would bring up
    // "later".
    for (HistoryMove move :
         {HistoryMove::ShowOlder, HistoryMove::ShowNewer, HistoryMove::RemoveEntry}) {
        EXPECT_FALSE(Navigate(move).has_value());
        EXPECT_EQ(window.word, "");
        EXPECT_EQ(window.text, "kept");
    }
    // An empty word ends the walk before the hourglass is shown, so there is nothing to restore
    // either.
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_EQ(cursor.restored, 0);
    EXPECT_EQ(Words(ReadRows(AppDir())), std::vector<std::string>{"later"});
}

TEST_F(HistoryNavigation, OneEntryShowsItselfBothWays) {
    AddToHistory(window, AppDir(), "only", "only result");
    for (HistoryMove move : {HistoryMove::ShowOlder, HistoryMove::ShowNewer}) {
        // Resets the text on each round, so ExpectShown passes only if the walk wrapped round to
        // the same entry and delivered its result again.
        Show("only");
        Navigate(move);
        ExpectShown("only");
    }
}

TEST_F(HistoryNavigation, WordNotInHistoryEmptiesFieldsAndRemovesNothing) {
    StoreThree();
    for (HistoryMove move :
         {HistoryMove::ShowOlder, HistoryMove::ShowNewer, HistoryMove::RemoveEntry}) {
        SCOPED_TRACE(static_cast<int>(move));
        Show("typed");
        // A word that is not stored gives a complete empty entry, not a missing value, so the
        // popup is cleared. RemoveEntry does the same and must not take some other row instead.
        EXPECT_EQ(Navigate(move), (HistoryEntryShown{"", "", true}));
        ExpectShown("");
    }
    EXPECT_EQ(ReadRows(AppDir()).size(), 3u);
}

TEST_F(HistoryNavigation, WordIsFoundRegardlessOfLetterCase) {
    StoreThree();
    // Stored as "second" and looked up as "SECOND"; its older neighbour comes up, so the match
    // ignores case.
    Show("SECOND");
    Navigate(HistoryMove::ShowOlder);
    ExpectShown("first");
}

TEST_F(HistoryNavigation, NewestShowsTheNewestEntryFromAnyWord) {
    StoreThree();
    // The start word plays no part in this move: empty, stored and unknown words all lead to
    // "third". For the other moves an empty word means no walk at all.
    for (const char* start : {"", "first", "typed"}) {
        SCOPED_TRACE(start);
        Show(start);
        cursor.Reset();
        EXPECT_EQ(Navigate(HistoryMove::ShowNewest),
                  (HistoryEntryShown{"third", "third result", true}));
        EXPECT_EQ(cursor.shown, 1);
        EXPECT_EQ(cursor.restored, 1);
    }
}

TEST_F(HistoryNavigation, NewestOfAnEmptyTableIsTheEmptyEntry) {
    AddToHistory(window, AppDir(), "only", "only result");
    Show("only");
    Navigate(HistoryMove::RemoveEntry);
    // The removal has left the window's word empty, yet this move still runs and reports the empty
    // table as a complete empty entry, not as no value.
    EXPECT_EQ(Navigate(HistoryMove::ShowNewest), (HistoryEntryShown{"", "", true}));
}

TEST_F(HistoryNavigation, NothingHappensWithoutHistoryFile) {
    cursor.Reset();
    for (HistoryMove move : {HistoryMove::RemoveEntry, HistoryMove::ShowNewest,
                             HistoryMove::ShowOlder, HistoryMove::ShowNewer}) {
        Show("word");
        EXPECT_FALSE(Navigate(move).has_value());
        EXPECT_EQ(window.word, "word");
        EXPECT_EQ(window.text, "on display");
    }
    // With no file the walk stops before the hourglass, and trying it must not create a history
    // file, as the next check shows.
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_FALSE(Exists(HistoryPath(AppDir())));
}

// A file that cannot be opened or queried: the popup keeps what it showed,
// no box, and the cursor comes back.
TEST_F(HistoryNavigation, UnusableFileLeavesPopupAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"zero bytes (no table)", ""},
        {"text", "not a database at all\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(HistoryPath(AppDir()), c.bytes);
        cursor.Reset();
        for (HistoryMove move : {HistoryMove::ShowOlder, HistoryMove::ShowNewest}) {
            Show("word");
            EXPECT_FALSE(Navigate(move).has_value());
            EXPECT_EQ(window.word, "word");
            EXPECT_EQ(window.text, "on display");
        }
        EXPECT_TRUE(window.messages.empty());
        // One for each of the two moves, counted afresh for each case. Here the hourglass is
        // already up when the file proves unusable, unlike with a missing file, where the count
        // stays at zero.
        EXPECT_EQ(cursor.shown, 2);
        EXPECT_EQ(cursor.restored, 2);
    }
}

TEST_F(HistoryNavigation, NullFieldsShowAsEmptyText) {
    AddToHistory(window, AppDir(), "older", "older result");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later time than "older"
    {
        // The row is written directly through the storage layer so that fld1, the result, can be
        // left unset and stay Null. Recordset and connection are closed before the walk opens the
        // file itself.
        storage::Connection connection;
        connection.Open(storage::ConnectionString(HistoryPath(AppDir())));
        storage::Recordset recordset;
        recordset.Open("tbl00", connection, storage::adOpenStatic, storage::adLockOptimistic);
        recordset.AddNew();
        recordset.Fields("fld0").SetValue("blank");
        recordset.Fields("fld2").SetValue(storage::DateTime::Now());
        recordset.Update();
        recordset.Close();
        connection.Close();
    }
    Show("older");
    // "blank" has the later time, so it is the newer neighbour of "older". Its Null result must
    // arrive as empty text and replace "on display".
    Navigate(HistoryMove::ShowNewer);
    EXPECT_EQ(window.word, "blank");
    EXPECT_EQ(window.text, "");
}

TEST_F(HistoryNavigation, CursorIsRestoredOnEveryPathThatSetsIt) {
    StoreThree();
    cursor.Reset();
    // Three walks that end differently: a neighbour found, a word not stored, and a removal. Each
    // must show and restore the hourglass exactly once, hence 3 and 3.
    Show("second");
    Navigate(HistoryMove::ShowOlder);
    Show("missing");
    Navigate(HistoryMove::ShowNewer);
    Show("third");
    Navigate(HistoryMove::RemoveEntry);
    EXPECT_EQ(cursor.shown, 3);
    EXPECT_EQ(cursor.restored, 3);
}

}  // namespace
}  // namespace yomitor::history
