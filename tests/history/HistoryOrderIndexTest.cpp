// The walk of "←", "→", "X" and the newest entry through the index on
// fld2, against the walk over every row on a copy of the same history
// without the index: the same entry shown (and for "X" the same row
// removed) from every word, with wrap-around, words not in the history,
// tied and Null times, Null fields and, in a history whose key was lost,
// Null and repeated words. AddToHistory gives new and older histories the
// index.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HistoryTestSupport.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryOrderIndex.h"
#include "history/HistoryStore.h"
#include "storage/Database.h"
#include "storage/OrderedWalk.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;
using testing::ReadRows;

struct Entry {
    storage::FieldValue word, result, time;
};

std::vector<Entry> Entries(bool keyed) {
    std::vector<Entry> entries;
    const char* const kTimes[] = {"2024-03-01 09:00:00.000", "2024-03-01 09:00:00.000",
                                  "2024-02-28 12:00:00.500", "2024-03-02 00:00:00.001"};
    const char* const kWords[] = {"cat", "Dog", "it's", "say \"hi\"", "eel", "fish", "Gnu"};
    for (int i = 0; i < 28; ++i) {
        Entry e;
        e.word = std::string(kWords[i % 7]) + std::to_string(i / 7);
        e.result = *e.word + " result";
        e.time = kTimes[(i * 5) % 4];
        if (i % 6 == 2) e.time = std::nullopt;
        if (i % 8 == 5) e.result = std::nullopt;
        entries.push_back(e);
    }
    if (!keyed) {
        // Without the key a history can hold what the key refuses.
        entries.push_back({std::nullopt, std::string("no word"), std::string(kTimes[0])});
        entries.push_back({std::string("CAT0"), std::string("again"), std::string(kTimes[3])});
        entries.push_back({std::string("cat0"), std::string("and again"), std::nullopt});
    }
    return entries;
}

void MakeHistory(const std::string& appDir, const std::vector<Entry>& entries, bool keyed,
                 bool indexed) {
    storage::Catalog().Create(storage::ConnectionString(HistoryPath(appDir)));
    storage::Connection c;
    c.Open(storage::ConnectionString(HistoryPath(appDir)));
    c.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)");
    if (keyed) c.Execute("ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)");
    if (indexed) c.Execute("CREATE INDEX HistoryOrder ON tbl00(fld2)");
    for (const Entry& e : entries)
        c.Execute("INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
                  {e.word, e.result, e.time});
}

// What a walk gives the popup.
std::string Shown(const std::optional<HistoryEntryShown>& shown) {
    if (!shown) return "nothing";
    return "[" + shown->word + "][" + shown->result + "]" + (shown->complete ? "" : "cut short");
}

std::string Shown(const FakeWindow& w) { return "[" + w.word + "][" + w.text + "]"; }

class HistoryOrderIndexTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        MakeHistory(indexed.Path(), Entries(GetParam()), GetParam(), true);
        MakeHistory(plain.Path(), Entries(GetParam()), GetParam(), false);
    }
    // The words to start from: every stored one, case variants, words not
    // stored, and the empty word of a cleared popup.
    std::vector<std::string> StartWords() const {
        std::vector<std::string> words = {"CAT1", "dog2", "IT'S3", "nothere", "cat", "", " cat0"};
        for (const Entry& e : Entries(GetParam()))
            if (e.word) words.push_back(*e.word);
        return words;
    }
    std::string Navigate(const TempFolder& dir, const std::string& word, HistoryMove move) {
        return Shown(NavigateHistory(dir.Path(), word, move, files::NoBusyCursor()));
    }
    TempFolder indexed, plain;
};

TEST_P(HistoryOrderIndexTest, EveryModeShowsWhatTheWalkOverAllRowsShows) {
    for (const std::string& word : StartWords())
        for (HistoryMove move :
             {HistoryMove::ShowNewest, HistoryMove::ShowOlder, HistoryMove::ShowNewer})
            EXPECT_EQ(Navigate(indexed, word, move), Navigate(plain, word, move))
                << "word [" << word << "] move " << static_cast<int>(move);
}

TEST_P(HistoryOrderIndexTest, WalksRoundTheWholeHistoryAlike) {
    for (HistoryMove move : {HistoryMove::ShowOlder, HistoryMove::ShowNewer}) {
        FakeWindow a, b;
        Walk(a, indexed.Path(), HistoryMove::ShowNewest);
        Walk(b, plain.Path(), HistoryMove::ShowNewest);
        for (int step = 0; step < 40; ++step) {
            Walk(a, indexed.Path(), move);
            Walk(b, plain.Path(), move);
            ASSERT_EQ(Shown(a), Shown(b)) << "move " << static_cast<int>(move) << " step " << step;
        }
    }
}

// The rows left after a removal, oldest first, with their times.
std::string Rows(const TempFolder& dir) {
    std::string rows;
    for (const auto& row : ReadRows(dir.Path()))
        rows += row.word + "=" + row.result.value_or("(null)") + "@" + row.time + ";";
    return rows;
}

// "X" from every start word, each on fresh copies of the two histories: the
// same neighbour shown and the same row gone.
TEST_P(HistoryOrderIndexTest, TheRemovalTakesAndShowsWhatTheWalkOverAllRowsDoes) {
    for (const std::string& word : StartWords()) {
        SCOPED_TRACE("word [" + word + "]");
        TempFolder a, b;
        std::filesystem::copy_file(HistoryPath(indexed.Path()), HistoryPath(a.Path()));
        std::filesystem::copy_file(HistoryPath(plain.Path()), HistoryPath(b.Path()));
        EXPECT_EQ(Navigate(a, word, HistoryMove::RemoveEntry),
                  Navigate(b, word, HistoryMove::RemoveEntry));
        EXPECT_EQ(Rows(a), Rows(b));
    }
}

// "X" again and again from the newest entry, and from the oldest, until the
// history is empty or a Null word stops the walk: the two histories shrink
// alike, step by step.
TEST_P(HistoryOrderIndexTest, RemovalsEmptyTheHistoryAlike) {
    for (HistoryMove start : {HistoryMove::ShowNewest, HistoryMove::ShowNewer}) {
        TempFolder a, b;
        std::filesystem::copy_file(HistoryPath(indexed.Path()), HistoryPath(a.Path()));
        std::filesystem::copy_file(HistoryPath(plain.Path()), HistoryPath(b.Path()));
        FakeWindow x, y;
        Walk(x, a.Path(), HistoryMove::ShowNewest);
        Walk(y, b.Path(), HistoryMove::ShowNewest);
        Walk(x, a.Path(), start);
        Walk(y, b.Path(), start);
        int removals = 0;
        for (int step = 0; step < 80 && !ReadRows(a.Path()).empty(); ++step) {
            // A removal that showed a Null word leaves nothing to remove
            // next: go on from the newest entry (a Null word there ends it).
            if (x.word.empty()) {
                Walk(x, a.Path(), HistoryMove::ShowNewest);
                Walk(y, b.Path(), HistoryMove::ShowNewest);
                ASSERT_EQ(Shown(x), Shown(y)) << "step " << step;
                if (x.word.empty()) break;
            }
            Walk(x, a.Path(), HistoryMove::RemoveEntry);
            Walk(y, b.Path(), HistoryMove::RemoveEntry);
            ++removals;
            ASSERT_EQ(Shown(x), Shown(y)) << "step " << step;
            ASSERT_EQ(Rows(a), Rows(b)) << "step " << step;
        }
        EXPECT_GE(removals, 20);
    }
}

TEST_P(HistoryOrderIndexTest, TheIndexAnswersEveryMoveTheRemovalToo) {
    storage::Connection c;
    c.Open(storage::ConnectionString(HistoryPath(indexed.Path())));
    for (HistoryMove move : {HistoryMove::ShowNewest, HistoryMove::ShowOlder,
                             HistoryMove::ShowNewer, HistoryMove::RemoveEntry}) {
        const auto shown = ShowEntryThroughOrderIndex(c, "cat0", move);
        ASSERT_TRUE(shown.has_value()) << static_cast<int>(move);
        EXPECT_TRUE(shown->complete);
    }
    storage::Connection p;
    p.Open(storage::ConnectionString(HistoryPath(plain.Path())));
    EXPECT_FALSE(ShowEntryThroughOrderIndex(p, "cat0", HistoryMove::ShowOlder).has_value());
    EXPECT_FALSE(ShowEntryThroughOrderIndex(p, "cat0", HistoryMove::RemoveEntry).has_value());
}

INSTANTIATE_TEST_SUITE_P(KeyedAndKeyless, HistoryOrderIndexTest, ::testing::Bool());

bool HasOrderIndex(const std::string& appDir) {
    storage::Connection c;
    c.Open(storage::ConnectionString(HistoryPath(appDir)));
    return storage::OrderedWalk(c, "tbl00", "fld2").Indexed();
}

TEST(HistoryOrderIndexStore, NewAndOlderHistoriesGetTheIndexWithTheirNextStore) {
    TempFolder fresh;
    FakeWindow window;
    AddToHistory(window, fresh.Path(), "cat", "猫");
    EXPECT_TRUE(HasOrderIndex(fresh.Path()));

    TempFolder older;
    MakeHistory(older.Path(), Entries(true), true, false);
    const auto before = ReadRows(older.Path());
    ASSERT_FALSE(HasOrderIndex(older.Path()));
    AddToHistory(window, older.Path(), "newest", "最新");
    EXPECT_TRUE(HasOrderIndex(older.Path()));
    const auto after = ReadRows(older.Path());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().word, "newest");
    EXPECT_TRUE(window.messages.empty());
}

}  // namespace
}  // namespace yomitor::history
