// One damaged page of a real history file, overwritten on disk with zeros
// or with noise: a page of an index (tbl00's key, the order index on fld2,
// the word book's key) costs no entry, since the rows are read from the
// tables' own pages and the indexes are made anew; the store, the walk, the
// listing and the word book then go on as if nothing had happened, through
// the program's routines and through the real yomitor-cli. A damaged page
// of tbl00 itself leaves nothing readable to keep: the designed reset.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryListing.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using history::testing::FakeWindow;
using history::testing::ReadRows;
using history::testing::Words;
using support::TempFolder;

constexpr int kEntries = 1200;

std::string WordOf(int i) {
    char word[16];
    std::snprintf(word, sizeof word, "word%04d", i);
    return word;
}
std::string ResultOf(int i) { return WordOf(i) + "\r\n1. a sense\r\n2. another sense\r\n"; }
std::string SentenceOf(int i) { return "The " + WordOf(i) + " was met in this sentence."; }
std::string StampOf(int i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2024-05-01 10:%02d:%02d.%03d", i / 60000, i / 1000 % 60,
                  i % 1000);
    return stamp;
}

// A history as the program makes it (its schema from AddToHistory), filled
// raw with kEntries entries a millisecond apart, each with its context.
void MakeHistory(const TempFolder& app) {
    FakeWindow window;
    history::AddToHistory(window, app.Path(), "seed", "seed", {"The seed.", "doc.txt"});
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((app / "shdic").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "BEGIN; DELETE FROM tbl00; DELETE FROM wordbook", nullptr, nullptr, nullptr);
    sqlite3_stmt* entry = nullptr;
    sqlite3_stmt* context = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES (?, ?, ?)", -1, &entry,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO wordbook(word, baseform, sentence, document, stored) "
                       "VALUES (?, '', ?, 'doc.txt', ?)",
                       -1, &context, nullptr);
    for (int i = 0; i < kEntries; ++i) {
        const std::string word = WordOf(i), result = ResultOf(i), sentence = SentenceOf(i);
        const std::string stamp = StampOf(i);
        sqlite3_bind_text(entry, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(entry, 2, result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(entry, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 2, sentence.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(entry), SQLITE_DONE);
        ASSERT_EQ(sqlite3_step(context), SQLITE_DONE);
        sqlite3_reset(entry);
        sqlite3_reset(context);
    }
    sqlite3_finalize(entry);
    sqlite3_finalize(context);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

using Place = support::PagePlace;
using Bytes = support::PageBytes;

// The first entry whose key the damaged index can no longer find, or whose
// row the damaged table can no longer give: a store or a walk of that entry
// has to read the damaged page.
int EntryMetByDamage(const std::string& path, const std::string& index) {
    std::string probe = "SELECT rowid FROM tbl00 INDEXED BY HistoryOrder WHERE fld2 = ?1";
    if (index == "tbl00$PrimaryKey")
        probe =
            "SELECT rowid FROM tbl00 INDEXED BY \"tbl00$PrimaryKey\" WHERE fld0 = ?1 "
            "COLLATE NOCASE";
    if (index == "wordbook$PrimaryKey")
        probe =
            "SELECT rowid FROM wordbook INDEXED BY \"wordbook$PrimaryKey\" WHERE word = ?1 "
            "COLLATE NOCASE";
    // A table's own page: the row read through the sound key index.
    if (index == "tbl00")
        probe =
            "SELECT fld1 FROM tbl00 INDEXED BY \"tbl00$PrimaryKey\" WHERE fld0 = ?1 "
            "COLLATE NOCASE";
    if (index == "wordbook")
        probe =
            "SELECT sentence FROM wordbook INDEXED BY \"wordbook$PrimaryKey\" WHERE word = "
            "?1 COLLATE NOCASE";
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, probe.c_str(), -1, &query, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << probe << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return -1;
    }
    int met = -1;
    for (int i = 0; i < kEntries && met < 0; ++i) {
        const std::string key = index == "HistoryOrder" ? StampOf(i) : WordOf(i);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) != SQLITE_ROW) met = i;
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return met;
}

struct IndexCase {
    const char* index;
    Place place;
    Bytes bytes;
};

std::vector<IndexCase> IndexCases() {
    std::vector<IndexCase> cases;
    for (const char* index : {"tbl00$PrimaryKey", "HistoryOrder", "wordbook$PrimaryKey"})
        for (Place place : {Place::Root, Place::MiddleLeaf})
            for (Bytes bytes : {Bytes::Zeros, Bytes::Noise}) cases.push_back({index, place, bytes});
    return cases;
}

std::string Describe(const IndexCase& c) {
    return std::string(c.index) + (c.place == Place::Root ? " root" : " leaf") +
           (c.bytes == Bytes::Zeros ? " zeros" : " noise");
}

class HistoryDamage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fixture_ = new TempFolder;
        MakeHistory(*fixture_);
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    // A fresh copy of the history with the page damaged, checked to be
    // damaged indeed.
    static void DamagedCopy(const TempFolder& app, const std::string& name, Place place,
                            Bytes bytes) {
        std::filesystem::copy_file(*fixture_ / "shdic", app / "shdic");
        ASSERT_TRUE(support::DamagePage(app / "shdic", name, place, bytes)) << "no such page";
        ASSERT_NE(DatabaseState(app / "shdic"), "sound") << "the damage did not show";
    }
    // The same for a damaged index, with the entry the damage meets.
    static int DamagedIndexCopy(const TempFolder& app, const IndexCase& c) {
        DamagedCopy(app, c.index, c.place, c.bytes);
        const int met = EntryMetByDamage(app / "shdic", c.index);
        EXPECT_GE(met, 0) << "no entry meets the damage";
        return met;
    }
    static std::vector<std::string> AllWords() {
        std::vector<std::string> words;
        for (int i = 0; i < kEntries; ++i) words.push_back(WordOf(i));
        return words;
    }
    static TempFolder* fixture_;
};
TempFolder* HistoryDamage::fixture_ = nullptr;

// What a walk put on view, readably.
std::string Shown(const std::optional<history::HistoryEntryShown>& shown) {
    if (!shown) return "nothing";
    return "[" + shown->word + "][" + shown->result + "]" + (shown->complete ? "" : " cut short");
}

// The word book as ReadWordBook gives it: each word with its sentence.
std::vector<std::string> WordBookLines(const TempFolder& app) {
    std::vector<std::string> lines;
    for (const auto& entry : history::ReadWordBook(app.Path()))
        lines.push_back(entry.word + "|" + entry.sentence);
    return lines;
}

std::vector<std::string> FullWordBook(const std::vector<std::string>& extra) {
    std::vector<std::string> lines;
    for (int i = 0; i < kEntries; ++i) lines.push_back(WordOf(i) + "|" + SentenceOf(i));
    for (const std::string& line : extra) lines.push_back(line);
    return lines;
}

// The store of a word the damaged index holds: the index is met, rebuilt,
// and the word stored again as the newest entry, every other one kept.
TEST_F(HistoryDamage, AStoreMeetingADamagedIndexKeepsEveryEntry) {
    for (const IndexCase& c : IndexCases()) {
        SCOPED_TRACE(Describe(c));
        TempFolder app;
        const int met = DamagedIndexCopy(app, c);
        if (met < 0) continue;
        FakeWindow window;
        const std::string word = WordOf(met);
        history::AddToHistory(window, app.Path(), word, "again", {"Met again.", "doc.txt"});
        EXPECT_TRUE(window.messages.empty()) << "the history was thrown away";
        EXPECT_TRUE(window.errors.empty()) << window.errors[0];
        EXPECT_EQ(DatabaseState(app / "shdic"), "sound");
        std::vector<std::string> words = AllWords();
        words.erase(words.begin() + met);
        words.push_back(word);
        const auto rows = ReadRows(app.Path());
        EXPECT_EQ(Words(rows), words);
        EXPECT_EQ(rows.back().result, "again");
        std::vector<std::string> book = FullWordBook({word + "|Met again."});
        book.erase(book.begin() + met);
        EXPECT_EQ(WordBookLines(app), book);
    }
}

// "←" and "→" through the damaged index, the listing and the word book of
// yomitor-cli: each shows every entry, in order, as before the damage.
TEST_F(HistoryDamage, ReadingPastADamagedIndexRebuildsItAndReadsEveryEntry) {
    for (const IndexCase& c : IndexCases()) {
        SCOPED_TRACE(Describe(c));
        for (const history::HistoryMove move :
             {history::HistoryMove::ShowOlder, history::HistoryMove::ShowNewer}) {
            TempFolder app;
            const int met = DamagedIndexCopy(app, c);
            if (met < 1 || met + 1 >= kEntries) continue;
            const auto shown = history::NavigateHistory(app.Path(), WordOf(met), move);
            const int expected = move == history::HistoryMove::ShowOlder ? met - 1 : met + 1;
            EXPECT_EQ(Shown(shown),
                      Shown(history::HistoryEntryShown{WordOf(expected), ResultOf(expected)}));
        }
        {
            TempFolder app;
            const int met = DamagedIndexCopy(app, c);
            if (met < 0 || met + 1 >= kEntries) continue;
            const auto shown = history::NavigateHistory(app.Path(), WordOf(met),
                                                        history::HistoryMove::RemoveEntry);
            EXPECT_EQ(Shown(shown),
                      Shown(history::HistoryEntryShown{WordOf(met + 1), ResultOf(met + 1)}));
            std::vector<std::string> words = AllWords();
            words.erase(words.begin() + met);
            EXPECT_EQ(Words(ReadRows(app.Path())), words);
        }
        {
            TempFolder app;
            DamagedCopy(app, c.index, c.place, c.bytes);
            const auto listing = history::ReadHistoryListing(app.Path());
            ASSERT_EQ(listing.size(), static_cast<size_t>(kEntries));
            for (int i = 0; i < kEntries; ++i) EXPECT_EQ(listing[i].word, WordOf(i));
        }
        {
            TempFolder app;
            DamagedCopy(app, c.index, c.place, c.bytes);
            EXPECT_EQ(WordBookLines(app), FullWordBook({}));
        }
        for (const char* command : {"history", "wordbook"}) {
            TempFolder app;
            DamagedCopy(app, c.index, c.place, c.bytes);
            const auto run = history::testing::RunCommand(std::string(YOMITOR_CLI_PATH) + " " +
                                                          command + " --dir " + app.Path());
            EXPECT_EQ(run.status, 0) << command;
            EXPECT_NE(run.output.find(WordOf(0)), std::string::npos) << command;
            EXPECT_NE(run.output.find(WordOf(kEntries - 1)), std::string::npos) << command;
        }
    }
}

// Rows of tbl00 itself that cannot be read, met by the store of a word
// whose row was on the damaged page: the history is no usable one, and the
// designed reset throws it away, once, for a new history.
TEST_F(HistoryDamage, ADamagedHistoryTableIsThrownAway) {
    for (const Bytes bytes : {Bytes::Zeros, Bytes::Noise}) {
        TempFolder app;
        DamagedCopy(app, "tbl00", Place::MiddleLeaf, bytes);
        const int met = EntryMetByDamage(app / "shdic", "tbl00");
        ASSERT_GE(met, 0);
        FakeWindow window;
        history::AddToHistory(window, app.Path(), WordOf(met), "again");
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_TRUE(window.errors.empty());
        EXPECT_FALSE(std::filesystem::exists(app / "shdic"));
        history::AddToHistory(window, app.Path(), "fresh", "fresh result");
        EXPECT_EQ(Words(ReadRows(app.Path())), std::vector<std::string>{"fresh"});
        EXPECT_EQ(window.messages.size(), 1u);
    }
}

// The word book's own rows unreadable: the history keeps every entry, and
// the word book starts afresh.
TEST_F(HistoryDamage, ADamagedWordBookTableCostsOnlyTheContexts) {
    TempFolder app;
    DamagedCopy(app, "wordbook", Place::MiddleLeaf, Bytes::Noise);
    const auto book = history::ReadWordBook(app.Path());
    ASSERT_EQ(book.size(), static_cast<size_t>(kEntries));
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(book[i].word, WordOf(i));
    EXPECT_EQ(DatabaseState(app / "shdic"), "sound");
    FakeWindow window;
    history::AddToHistory(window, app.Path(), "newest", "newest result", {"New.", "doc.txt"});
    EXPECT_TRUE(window.messages.empty() && window.errors.empty());
    EXPECT_EQ(history::ReadWordBook(app.Path()).back().sentence, "New.");
}

}  // namespace
}  // namespace yomitor::faults
