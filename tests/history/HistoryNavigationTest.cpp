// NavigateHistory on real history files, through a fake of the windows.
#include <gtest/gtest.h>

#include <chrono>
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

class HistoryNavigation : public ::testing::Test {
  protected:
    TempFolder dir;
    FakeWindow window;
    std::string AppDir() const { return dir.Path(); }

    // Stores first, second, third, in that order, and shows the popup.
    void StoreThree() {
        for (const char* word : {"first", "second", "third"})
            AddToHistory(window, AppDir(), word, std::string(word) + " result");
        ASSERT_TRUE(window.messages.empty());
        window.showing = true;
    }
    void Show(const std::string& word) {
        window.word = word;
        window.text = "on display";
    }
    void Navigate(int mode) { NavigateHistory(window, AppDir(), mode); }
    void ExpectShown(const std::string& word) {
        EXPECT_EQ(window.word, word);
        EXPECT_EQ(window.text, word.empty() ? "" : word + " result");
    }
};

TEST_F(HistoryNavigation, OlderAndNewerWalkAndWrapAround) {
    StoreThree();
    Show("second");
    Navigate(kShowOlder);
    ExpectShown("first");
    Navigate(kShowOlder);
    ExpectShown("third");
    Navigate(kShowNewer);
    ExpectShown("first");
    Navigate(kShowNewer);
    ExpectShown("second");
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(HistoryNavigation, EveryOtherModeActsAsNewer) {
    StoreThree();
    for (int mode : {4, 7, -1, 1000}) {
        SCOPED_TRACE(mode);
        Show("third");
        Navigate(mode);
        ExpectShown("first");
    }
}

TEST_F(HistoryNavigation, RemovalShowsNewerThenOlderNeighbour) {
    StoreThree();
    Show("second");
    Navigate(kRemoveEntry);
    ExpectShown("third");
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"first", "third"}));

    Navigate(kRemoveEntry);  // the newest: its older neighbour comes
    ExpectShown("first");
    EXPECT_EQ(Words(ReadRows(AppDir())), std::vector<std::string>{"first"});

    Navigate(kRemoveEntry);  // the only one: both fields empty
    ExpectShown("");
    EXPECT_TRUE(ReadRows(AppDir()).empty());
    EXPECT_TRUE(window.showing);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(Exists(HistoryPath(AppDir())));
}

TEST_F(HistoryNavigation, RemovingTheOldestShowsTheNextNewer) {
    StoreThree();
    Show("first");
    Navigate(kRemoveEntry);
    ExpectShown("second");
    EXPECT_EQ(Words(ReadRows(AppDir())), (std::vector<std::string>{"second", "third"}));
}

TEST_F(HistoryNavigation, EmptyWordAfterLastRemovalMakesButtonsInert) {
    AddToHistory(window, AppDir(), "only", "only result");
    Show("only");
    Navigate(kRemoveEntry);
    ExpectShown("");
    // A row stored behind the popup's back must not come up either.
    AddToHistory(window, AppDir(), "later", "later result");
    window.text = "kept";
    CursorCounter cursor;
    for (int mode : {kShowOlder, kShowNewer, kRemoveEntry}) {
        Navigate(mode);
        EXPECT_EQ(window.word, "");
        EXPECT_EQ(window.text, "kept");
    }
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_EQ(cursor.restored, 0);
    EXPECT_EQ(Words(ReadRows(AppDir())), std::vector<std::string>{"later"});
}

TEST_F(HistoryNavigation, OneEntryShowsItselfBothWays) {
    AddToHistory(window, AppDir(), "only", "only result");
    for (int mode : {kShowOlder, kShowNewer}) {
        Show("only");
        Navigate(mode);
        ExpectShown("only");
    }
}

TEST_F(HistoryNavigation, WordNotInHistoryEmptiesFieldsAndRemovesNothing) {
    StoreThree();
    for (int mode : {kShowOlder, kShowNewer, kRemoveEntry}) {
        SCOPED_TRACE(mode);
        Show("typed");
        Navigate(mode);
        ExpectShown("");
        EXPECT_TRUE(window.showing);
    }
    EXPECT_EQ(ReadRows(AppDir()).size(), 3u);
}

TEST_F(HistoryNavigation, WordIsFoundRegardlessOfLetterCase) {
    StoreThree();
    Show("SECOND");
    Navigate(kShowOlder);
    ExpectShown("first");
}

TEST_F(HistoryNavigation, NewestShowsHiddenPopupWithHistoryButtons) {
    StoreThree();
    window.showing = false;
    Show("");
    CursorCounter cursor;
    Navigate(kShowNewest);
    ExpectShown("third");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowHistoryButtons(1)", "ShowPopup"}));
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.restored, 1);
}

TEST_F(HistoryNavigation, NewestRefillsShowingPopupAndLeavesItAlone) {
    StoreThree();
    Show("first");
    Navigate(kShowNewest);
    ExpectShown("third");
    EXPECT_TRUE(window.showing);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(HistoryNavigation, NewestHidesPopupWhenTableIsEmpty) {
    AddToHistory(window, AppDir(), "only", "only result");
    Show("only");
    Navigate(kRemoveEntry);
    window.showing = true;
    Navigate(kShowNewest);
    ExpectShown("");
    EXPECT_EQ(window.calls, std::vector<std::string>{"HidePopup"});
}

TEST_F(HistoryNavigation, NothingHappensWithoutHistoryFile) {
    CursorCounter cursor;
    for (int mode : {kRemoveEntry, kShowNewest, kShowOlder, kShowNewer}) {
        Show("word");
        window.showing = false;
        Navigate(mode);
        EXPECT_EQ(window.word, "word");
        EXPECT_EQ(window.text, "on display");
    }
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_FALSE(Exists(HistoryPath(AppDir())));
}

TEST_F(HistoryNavigation, HistoryOffMakesEveryModeInert) {
    StoreThree();
    window.enabled = false;
    window.showing = false;
    CursorCounter cursor;
    for (int mode : {kRemoveEntry, kShowNewest, kShowOlder, kShowNewer, 9}) {
        Show("second");
        Navigate(mode);
        EXPECT_EQ(window.word, "second");
        EXPECT_EQ(window.text, "on display");
    }
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_EQ(ReadRows(AppDir()).size(), 3u);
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
        CursorCounter cursor;
        for (int mode : {kShowOlder, kShowNewest}) {
            Show("word");
            window.showing = true;
            Navigate(mode);
            EXPECT_EQ(window.word, "word");
            EXPECT_EQ(window.text, "on display");
        }
        EXPECT_TRUE(window.calls.empty());
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(cursor.shown, 2);
        EXPECT_EQ(cursor.restored, 2);
    }
}

TEST_F(HistoryNavigation, NullFieldsShowAsEmptyText) {
    AddToHistory(window, AppDir(), "older", "older result");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later time than "older"
    {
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
    Navigate(kShowNewer);
    EXPECT_EQ(window.word, "blank");
    EXPECT_EQ(window.text, "");
}

TEST_F(HistoryNavigation, CursorIsRestoredOnEveryPathThatSetsIt) {
    StoreThree();
    CursorCounter cursor;
    Show("second");
    Navigate(kShowOlder);
    Show("missing");
    Navigate(kShowNewer);
    Show("third");
    Navigate(kRemoveEntry);
    EXPECT_EQ(cursor.shown, 3);
    EXPECT_EQ(cursor.restored, 3);
}

}  // namespace
}  // namespace yomitor::history
