// The history read oldest first in batches for the exports: the same rows
// in the same order as the designed statement's cursor, across batch
// boundaries, ties, rows without a time and a starting date; no lock held
// between batches; a batch found through the order index, not by reading
// every row before it; and a damaged index met halfway, after a repair, no
// entry handed on twice.
#include <gtest/gtest.h>

#include <chrono>

#include "HistoryTestSupport.h"
#include "files/ComponentError.h"
#include "history/HistoryBatches.h"
#include "history/HistoryListing.h"
#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;

struct Stored {
    std::string word;
    storage::FieldValue time;
    std::string result = "r";
};

// A history made by the program (tbl00 and its order index), then given
// rows as any writer of the file may leave them: times that tie, rows
// without a time.
void MakeHistory(const std::string& appDir, const std::vector<Stored>& rows) {
    FakeWindow window;
    AddToHistory(window, appDir, "seed", "seed");
    ASSERT_TRUE(window.messages.empty());
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    connection.Execute("DELETE FROM tbl00");
    connection.BeginTrans();
    for (const Stored& row : rows)
        connection.Execute("INSERT INTO tbl00(fld0, fld1, fld2) VALUES (?, ?, ?)",
                           {row.word, row.result, row.time});
    connection.CommitTrans();
    connection.Close();
}

// The words as the designed statement's static cursor walks them.
std::vector<std::string> WordsByCursor(const std::string& appDir, const std::string& since) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    storage::Recordset cursor;
    cursor.Open("SELECT fld0, fld2 FROM tbl00 ORDER BY fld2", connection, storage::adOpenStatic,
                storage::adLockReadOnly);
    std::vector<std::string> words;
    for (; !cursor.Eof(); cursor.MoveNext()) {
        const std::string time = cursor.Fields("fld2").Value().value_or("");
        if (time < since) continue;
        words.push_back(cursor.Fields("fld0").Value().value_or(""));
    }
    cursor.Close();
    connection.Close();
    return words;
}

struct BatchRead {
    std::vector<std::string> words;
    size_t batches = 0;
};

BatchRead WordsByBatches(const std::string& appDir, const std::string& since, size_t batchBytes,
                         const std::function<void()>& betweenBatches = {}) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    BatchRead read;
    std::vector<std::string> batch;
    ReadInHistoryOrder(
        connection, {"tbl00.fld0 AS fld0, tbl00.fld1 AS fld1", "tbl00"}, since,
        [&](storage::Recordset& row) {
            batch.push_back(row.Fields("fld0").Value().value_or(""));
            return row.Fields("fld1").Value().value_or("").size();
        },
        [&] {
            ++read.batches;
            read.words.insert(read.words.end(), batch.begin(), batch.end());
            batch.clear();
            if (betweenBatches) betweenBatches();
        },
        batchBytes);
    connection.Close();
    return read;
}

TEST(HistoryBatches, RowsComeInTheCursorsOrderAcrossBatches) {
    TempFolder dir;
    std::vector<Stored> rows;
    for (int i = 0; i < 60; ++i) {
        // Every third time is shared by two rows; some rows have none.
        char time[32];
        std::snprintf(time, sizeof time, "2026-01-%02d 10:00:00.000", 1 + (59 - i) / 3);
        Stored row{"w" + std::to_string(i), std::string(time), std::string(100 + i, 'x')};
        if (i % 17 == 5) row.time = std::nullopt;
        rows.push_back(row);
    }
    MakeHistory(dir.Path(), rows);
    struct Case {
        std::string since;
        size_t batchBytes;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"", 350}, Case{"", kHistoryBatchBytes}, Case{"2026-01-11", 1},
          Case{"2026-01-11 10:00", 500}, Case{"2026-02", 1}}) {
        SCOPED_TRACE("since \"" + c.since + "\", " + std::to_string(c.batchBytes) + " bytes");
        const std::vector<std::string> expected = WordsByCursor(dir.Path(), c.since);
        const BatchRead read = WordsByBatches(dir.Path(), c.since, c.batchBytes);
        EXPECT_EQ(read.words, expected);
        if (c.batchBytes == 1) {
            EXPECT_EQ(read.batches, expected.size());  // a row a batch
        }
    }
    EXPECT_EQ(WordsByCursor(dir.Path(), "").size(), 60u);
}

TEST(HistoryBatches, NoLockIsHeldBetweenBatchesAndLaterStoresAreLeftOut) {
    TempFolder dir;
    FakeWindow window;
    for (const char* word : {"alpha", "beta", "gamma", "delta"})
        AddToHistory(window, dir.Path(), word, std::string(word) + " result");
    ASSERT_TRUE(window.messages.empty());
    // Between the batches the window stores a new word and "alpha" again:
    // each store would wait for a lock kept over the pause and then fail.
    int pauses = 0;
    const BatchRead read = WordsByBatches(dir.Path(), "", 1, [&] {
        if (++pauses != 2) return;
        AddToHistory(window, dir.Path(), "epsilon", "epsilon result");
        AddToHistory(window, dir.Path(), "alpha", "alpha again");
    });
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.errors.empty());
    // "alpha" was read before it was stored again: once, at its old place.
    EXPECT_EQ(read.words, (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
    EXPECT_EQ(WordsByCursor(dir.Path(), ""),
              (std::vector<std::string>{"beta", "gamma", "delta", "epsilon", "alpha"}));
}

// Each batch starts from the previous batch's last row through the order
// index: a row a batch, twice the rows take about twice the time, where a
// batch that read the rows before it would take four times.
TEST(HistoryBatches, ABatchBeginsWithoutReadingTheRowsBeforeIt) {
    auto millisFor = [](int count) {
        TempFolder dir;
        std::vector<Stored> rows;
        for (int i = 0; i < count; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2026-01-01 %02d:%02d:%02d.%03d", i / 360000 % 24,
                          i / 6000 % 60, i / 100 % 60, i % 100);
            rows.push_back({"w" + std::to_string(i), std::string(time)});
        }
        MakeHistory(dir.Path(), rows);
        double best = 1e300;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const BatchRead read = WordsByBatches(dir.Path(), "", 1);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            EXPECT_EQ(read.words.size(), static_cast<size_t>(count));
            best = std::min(best, took.count());
        }
        return best;
    };
    const double small = millisFor(4000);
    const double large = millisFor(8000);
    EXPECT_LE(large, 2.5 * small) << small << " ms, then " << large << " ms";
}

// A damaged page of the order index met halfway through the reading, after
// many entries were handed on: the history is rebuilt and read again, and
// each entry is handed on once, in order.
TEST(HistoryBatches, AReadingCutShortByADamagedIndexHandsEachEntryOnOnce) {
    for (const bool wordBook : {false, true}) {
        SCOPED_TRACE(wordBook ? "the word book" : "the listing");
        TempFolder dir;
        std::vector<Stored> rows;
        std::vector<std::string> expected;
        for (int i = 0; i < 3000; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2026-01-01 %02d:%02d:%02d.%03d", i / 3600000,
                          i / 60000 % 60, i / 1000 % 60, i % 1000);
            rows.push_back({"w" + std::to_string(i), std::string(time), std::string(1000, 'r')});
            expected.push_back(rows.back().word);
        }
        MakeHistory(dir.Path(), rows);
        ASSERT_TRUE(support::DamagePage(HistoryPath(dir.Path()), "HistoryOrder",
                                        support::PagePlace::MiddleLeaf, support::PageBytes::Zeros));
        std::vector<std::string> words;
        if (wordBook) {
            ForEachWordBookEntry(dir.Path(), {},
                                 [&](const WordBookEntry& entry) { words.push_back(entry.word); });
        } else {
            ForEachHistoryEntry(dir.Path(),
                                [&](const HistoryEntry& entry) { words.push_back(entry.word); });
        }
        EXPECT_EQ(words, expected);
    }
}

}  // namespace
}  // namespace yomitor::history
