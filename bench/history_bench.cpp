// Benchmark of the search history at 100,000 and 1,000,000 entries. Each
// routine is timed in the same run on the same file against its floor, the
// least SQLite work that gives the same result on a connection kept open
// (AddToHistory against DELETE + INSERT in a transaction, "←" against one
// indexed statement for the neighbour in time, "X" against one indexed
// DELETE, the close against reading the file's free pages), and against
// the designed work it replaced, kept as history: "←" against the ordered
// query over every row stepped to the word (the entries shown must be the
// same, or the run fails), "X" against the designed record walk (which
// must show the same neighbour) and against "←", also on a memory file
// system where the commit's flush costs nothing, the close against VACUUM
// INTO and a rename (what the close did at every close), and against the
// budgets (2 ms a step, 50 ms a close that needs no compaction). Also the
// peak memory of one "←", the one-time index of an older history at its
// first store, and the history's file size over sessions of stores and
// removals with the compaction at a quarter of free pages against a
// compaction at every close.
//
// Usage: history_bench [RESULT_BYTES] [ENTRIES...]
//        (default 600 bytes a result text; 100000 and 1000000 entries)
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "HistoryBenchSupport.h"
#include "Memory.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "Timing.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/HistoryWindow.h"
#include "storage/Database.h"
#include "storage/JetFiles.h"

namespace {

using namespace yomitor;
using bench::BenchWindow;
using bench::Check;
using bench::Median;
using bench::MillisOf;
using bench::WordOf;

int resultBytes = 600;  // the size of one result text; the first argument overrides it

std::string ResultOf(int i) { return bench::ResultOf(i, static_cast<size_t>(resultBytes)); }

sqlite3* OpenRaw(const std::string& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    return db;
}

void Exec(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// The history: one entry made by the program, so the table and its indexes
// are exactly as the program creates them, then the entries written raw in
// one transaction with fld2 in the form the program stores, one millisecond
// apart.
void BuildHistory(const std::string& appDir, int entries) {
    BenchWindow window;
    history::AddToHistory(window, appDir, "seed", "seed");
    if (window.messages) throw std::runtime_error("could not create the history");
    sqlite3* db = OpenRaw(history::HistoryPath(appDir));
    sqlite3_stmt* sample = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT typeof(fld2), fld2 FROM tbl00", -1, &sample, nullptr), db,
          "sample");
    Check(sqlite3_step(sample), db, "sample");
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(sample, 0));
    const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(sample, 1));
    sqlite3_finalize(sample);
    if (type != "text" || stored.size() != 23)
        throw std::runtime_error("unexpected fld2 form: " + type + " " + stored);

    Exec(db, "DELETE FROM tbl00");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1, &insert,
                             nullptr),
          db, "insert");
    for (int i = 0; i < entries; ++i) {
        // 2000-01-01 00:00:00.000 plus i milliseconds.
        const int ms = i % 1000, s = (i / 1000) % 60, m = (i / 60000) % 60, h = i / 3600000;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2000-01-01 %02d:%02d:%02d.%03d", h, m, s, ms);
        const std::string word = WordOf(i), result = ResultOf(i);
        sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, stamp, -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// What AddToHistory sends, raw: the word's old row out and the new row in,
// one transaction.
void RawAdd(const std::string& path, const std::string& word, const std::string& result) {
    sqlite3* db = OpenRaw(path);
    Exec(db, "BEGIN");
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "DELETE FROM tbl00 WHERE fld0 = ?", -1, &statement, nullptr), db,
          "delete");
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(statement), db, "delete");
    sqlite3_finalize(statement);
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1,
                             &statement, nullptr),
          db, "insert");
    const std::string stamp = storage::DateTime::Now().ToText();
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, result.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(statement), db, "insert");
    sqlite3_finalize(statement);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// What "←" sends, raw: the ordered query, stepped to the word; the row
// before it (or the last row) is the one shown, its two texts read.
void RawOlder(const std::string& path, const std::string& word, std::string& shownWord,
              std::string& shownText) {
    sqlite3* db = OpenRaw(path);
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT rowid, fld0 FROM tbl00 ORDER BY fld2", -1, &statement,
                             nullptr),
          db, "select");
    sqlite3_int64 previous = -1, last = -1, shown = -1;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(statement, 0);
        const char* fld0 = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (shown < 0 && fld0 && sqlite3_stricmp(fld0, word.c_str()) == 0)
            shown = previous >= 0 ? previous : -2;
        previous = last = rowid;
    }
    sqlite3_finalize(statement);
    if (shown == -2) shown = last;
    Check(sqlite3_prepare_v2(db, "SELECT fld0, fld1 FROM tbl00 WHERE rowid = ?", -1, &statement,
                             nullptr),
          db, "row");
    sqlite3_bind_int64(statement, 1, shown);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        shownWord = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        shownText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void RawCompact(const std::string& path, const std::string& scratch) {
    std::filesystem::remove(scratch);
    sqlite3* db = OpenRaw(path);
    Exec(db, ("VACUUM INTO '" + scratch + "'").c_str());
    sqlite3_close(db);
    std::filesystem::rename(scratch, path);
}

// The floor of the history's steps: the least SQLite work that gives the
// same result, on one connection kept open with its statements prepared.
// A store is the old row out and the new one in, one transaction; "←" is
// one indexed statement for the row before the word's in time (the newest
// when the word's is the oldest).
class OpenHistory {
  public:
    explicit OpenHistory(const std::string& path) : db_(OpenRaw(path)) {
        Check(sqlite3_prepare_v2(db_, "DELETE FROM tbl00 WHERE fld0 = ?", -1, &remove_, nullptr),
              db_, "delete");
        Check(sqlite3_prepare_v2(db_, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1,
                                 &insert_, nullptr),
              db_, "insert");
        Check(sqlite3_prepare_v2(db_,
                                 "SELECT fld0, fld1 FROM tbl00 WHERE fld2 < (SELECT fld2 FROM "
                                 "tbl00 WHERE fld0 = ?1 COLLATE NOCASE) ORDER BY fld2 DESC LIMIT 1",
                                 -1, &older_, nullptr),
              db_, "older");
        Check(sqlite3_prepare_v2(db_, "SELECT fld0, fld1 FROM tbl00 ORDER BY fld2 DESC LIMIT 1", -1,
                                 &newest_, nullptr),
              db_, "newest");
    }
    ~OpenHistory() {
        for (sqlite3_stmt* statement : {remove_, insert_, older_, newest_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    OpenHistory(const OpenHistory&) = delete;
    OpenHistory& operator=(const OpenHistory&) = delete;

    void Add(const std::string& word, const std::string& result) {
        Exec(db_, "BEGIN");
        sqlite3_bind_text(remove_, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(remove_), db_, "delete");
        sqlite3_reset(remove_);
        const std::string stamp = storage::DateTime::Now().ToText();
        sqlite3_bind_text(insert_, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 2, result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(insert_), db_, "insert");
        sqlite3_reset(insert_);
        Exec(db_, "COMMIT");
    }

    void Older(const std::string& word, std::string& shownWord, std::string& shownText) {
        sqlite3_bind_text(older_, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        if (!Read(older_, shownWord, shownText)) Read(newest_, shownWord, shownText);
    }

  private:
    static bool Read(sqlite3_stmt* statement, std::string& word, std::string& text) {
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        if (found) {
            word = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_reset(statement);
        return found;
    }

    sqlite3* db_;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* older_ = nullptr;
    sqlite3_stmt* newest_ = nullptr;
};

// The least a close must do to learn that no compaction is needed: open the
// file and read its page count and free pages.
void FreeShareRead(const std::string& path) {
    sqlite3* db = OpenRaw(path);
    for (const char* pragma : {"PRAGMA page_count", "PRAGMA freelist_count"}) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr), db, pragma);
        Check(sqlite3_step(statement), db, pragma);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// A step's figures: against its floor (target), against the designed work
// it replaced (kept as history), and against its budget.
void Report(const std::string& name, const std::vector<double>& ours,
            const std::vector<double>& floor, const std::string& floorTarget,
            const std::vector<double>& raw, const std::string& rawTarget,
            const std::string& budgetName = "", double budget = 0) {
    const double a = Median(ours), f = Median(floor), b = Median(raw);
    std::printf("%-44s median %8.2f ms   floor %8.3f ms   designed work %8.2f ms   ratio %6.3f\n",
                name.c_str(), a, f, b, a / b);
    yomitor::bench::PrintBenchLine("history: " + name, a, "ms",
                                   "the same on an open connection (floor)", f, floorTarget);
    yomitor::bench::PrintBenchLine("history: " + name, a, "ms",
                                   "raw statements of the designed work", b, rawTarget);
    if (budget > 0)
        yomitor::bench::PrintBenchLine("history: " + name, a, "ms", budgetName, budget, "<= 1");
}

std::string Entries(int n) {
    return n % 1000000 == 0 ? std::to_string(n / 1000000) + ",000,000"
                            : std::to_string(n / 1000) + ",000";
}

void Copy(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// Whether the history still holds the word.
bool Holds(sqlite3* db, const std::string& word) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT 1 FROM tbl00 WHERE fld0 = ?", -1, &statement, nullptr), db,
          "holds");
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    const bool held = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return held;
}

// "X" from a word at a random place, against "←" of the same run, the
// floor (the one indexed statement that removes a row, with its commit, on
// an open connection) and the designed record walk (a copy of the history
// without the order index, which NavigateHistory walks as designed).
void MeasureRemoval(const std::string& appDir, int entries, int runs, double older,
                    std::mt19937& random) {
    const std::string path = history::HistoryPath(appDir);
    const std::string at = Entries(entries) + " entries";
    const std::string designedDir = appDir + "designed/";
    std::filesystem::create_directories(designedDir);
    Copy(path, history::HistoryPath(designedDir));
    sqlite3* designedDb = OpenRaw(history::HistoryPath(designedDir));
    Exec(designedDb, "DROP INDEX HistoryOrder");
    // The copy on the disk before anything is timed: a file system flush
    // waits for what other files left unwritten.
    ::sync();
    std::uniform_int_distribution<int> pick(0, entries - 1);
    sqlite3* floorDb = OpenRaw(path);
    sqlite3_stmt* remove = nullptr;
    Check(sqlite3_prepare_v2(floorDb, "DELETE FROM tbl00 WHERE fld0 = ?", -1, &remove, nullptr),
          floorDb, "delete");
    std::vector<double> ours, floor, designed;
    const int designedRuns = entries > 300000 ? 5 : runs;
    for (int run = 0; run < runs; ++run) {
        const std::string word = WordOf(pick(random)), other = WordOf(pick(random));
        if (!Holds(floorDb, word) || !Holds(floorDb, other) || word == other) continue;
        std::optional<history::HistoryEntryShown> shown;
        ours.push_back(MillisOf([&] {
            shown = history::NavigateHistory(appDir, word, history::HistoryMove::RemoveEntry);
        }));
        if (!shown || shown->word.empty() || Holds(floorDb, word))
            throw std::runtime_error("\"X\" did not remove " + word);
        if (run < designedRuns) {
            std::optional<history::HistoryEntryShown> walked;
            designed.push_back(MillisOf([&] {
                walked =
                    history::NavigateHistory(designedDir, word, history::HistoryMove::RemoveEntry);
            }));
            if (!walked || walked->word != shown->word || walked->result != shown->result)
                throw std::runtime_error("the designed walk and the index disagree on " + word);
        }
        floor.push_back(MillisOf([&] {
            sqlite3_bind_text(remove, 1, other.c_str(), -1, SQLITE_TRANSIENT);
            Check(sqlite3_step(remove), floorDb, "delete");
            sqlite3_reset(remove);
        }));
        // The designed copy loses the same row, so that both show the same
        // neighbours from here on.
        Exec(designedDb, ("DELETE FROM tbl00 WHERE fld0 = '" + other + "'").c_str());
    }
    sqlite3_finalize(remove);
    sqlite3_close(floorDb);
    sqlite3_close(designedDb);
    std::filesystem::remove_all(designedDir);
    if (ours.empty()) throw std::runtime_error("no removal measured");
    const double x = Median(ours);
    std::printf(
        "%-44s median %8.2f ms   \"<-\" %8.2f ms   one DELETE %8.2f ms   designed walk "
        "%8.2f ms\n",
        ("NavigateHistory (mode 0, \"X\"), " + at).c_str(), x, older, Median(floor),
        Median(designed));
    const std::string figure = "history: NavigateHistory (mode 0, \"X\"), " + at;
    // A removal reaches the disk before it returns (the commit's flush), a
    // walk only reads: against "←" the disk's flush is most of the figure.
    yomitor::bench::PrintBenchLine(figure, x, "ms", "\"<-\" of the same run", older, "<= 1.5");
    yomitor::bench::PrintBenchLine(figure, x, "ms", "one indexed DELETE, open connection (floor)",
                                   Median(floor), "<= 1.5");
    yomitor::bench::PrintBenchLine(figure, x, "ms", "designed record walk (before)",
                                   Median(designed), "< 1");
}

// "X" and "←" alternating on a copy of the history in a memory file system
// (/dev/shm), where a commit's flush to the disk costs nothing: what the
// removal adds to the walk itself. Skipped without room there.
void MeasureRemovalInMemory(const std::string& appDir, int entries, int runs,
                            std::mt19937& random) {
    const std::string path = history::HistoryPath(appDir);
    std::error_code error;
    const auto room = std::filesystem::space("/dev/shm", error);
    if (error || room.available < 2 * std::filesystem::file_size(path)) {
        std::printf("no room in /dev/shm: \"X\" in memory not measured\n");
        return;
    }
    const bench::TempFolder folder("history", "/dev/shm");
    const std::string& memoryDir = folder.Path();
    Copy(path, history::HistoryPath(memoryDir));
    std::uniform_int_distribution<int> pick(0, entries - 1);
    std::vector<double> removals, walks;
    for (int run = 0; run < runs; ++run) {
        const std::string word = WordOf(pick(random));
        std::optional<history::HistoryEntryShown> older, removed;
        walks.push_back(MillisOf([&] {
            older = history::NavigateHistory(memoryDir, word, history::HistoryMove::ShowOlder);
        }));
        removals.push_back(MillisOf([&] {
            removed = history::NavigateHistory(memoryDir, word, history::HistoryMove::RemoveEntry);
        }));
        if (older && !older->word.empty() && (!removed || removed->word.empty()))
            throw std::runtime_error("\"X\" in memory did not remove " + word);
    }
    const std::string at = Entries(entries) + " entries";
    std::printf("%-44s median %8.2f ms   \"<-\" %8.2f ms\n",
                ("\"X\" in memory (no flush), " + at).c_str(), Median(removals), Median(walks));
    yomitor::bench::PrintBenchLine("history: NavigateHistory (mode 0, \"X\") in memory, " + at,
                                   Median(removals), "ms", "\"<-\" in memory, same run",
                                   Median(walks), "<= 1.5");
}

// One history size: AddToHistory, "←", "X" and the close.
void MeasureSize(const std::string& folder, int entries) {
    const std::string appDir = folder + std::to_string(entries) + "/";
    std::filesystem::create_directories(appDir);
    const std::string path = history::HistoryPath(appDir);
    BuildHistory(appDir, entries);
    const std::string at = Entries(entries) + " entries";
    std::printf("history: %s, %d-byte results, file %.1f MB\n", at.c_str(), resultBytes,
                std::filesystem::file_size(path) / 1e6);
    const int runs = entries > 300000 ? 11 : 31;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, entries - 1);
    BenchWindow window;

    // AddToHistory of a word already stored (its row is replaced), then
    // the same work raw and on the open connection, in turn so that all
    // see the same file.
    std::vector<double> ours, floor, raw;
    {
        OpenHistory open(path);
        for (int run = 0; run < runs; ++run) {
            const int a = pick(random), b = pick(random), c = pick(random);
            ours.push_back(
                MillisOf([&] { history::AddToHistory(window, appDir, WordOf(a), ResultOf(a)); }));
            raw.push_back(MillisOf([&] { RawAdd(path, WordOf(b), ResultOf(b)); }));
            floor.push_back(MillisOf([&] { open.Add(WordOf(c), ResultOf(c)); }));
        }
    }
    if (window.messages) throw std::runtime_error("AddToHistory failed");
    Report("AddToHistory (replace a word), " + at, ours, floor, "<= 2", raw, "<= 1.5");

    // "←" from a word at a random place of the history.
    ours.clear();
    floor.clear();
    raw.clear();
    std::vector<double> peaks;
    const long baseline = bench::ResidentKb();
    {
        OpenHistory open(path);
        for (int run = 0; run < runs; ++run) {
            const std::string word = WordOf(pick(random));
            window.word = word;
            const bool peakKnown = bench::ResetPeakResident();
            const long before = bench::ResidentKb();
            ours.push_back(MillisOf([&] {
                const auto shown =
                    history::NavigateHistory(appDir, window.word, history::HistoryMove::ShowOlder);
                if (shown) {
                    window.word = shown->word;
                    window.text = shown->result;
                }
            }));
            if (peakKnown) peaks.push_back(bench::PeakResidentKb() - before);
            if (window.word.empty()) throw std::runtime_error("NavigateHistory lost " + word);
            std::string rawWord, rawText, floorWord, floorText;
            raw.push_back(MillisOf([&] { RawOlder(path, word, rawWord, rawText); }));
            floor.push_back(MillisOf([&] { open.Older(word, floorWord, floorText); }));
            if (rawWord != window.word || rawText != window.text)
                throw std::runtime_error("raw and ours disagree on " + word);
            if (floorWord != window.word || floorText != window.text)
                throw std::runtime_error("the floor and ours disagree on " + word);
        }
    }
    Report("NavigateHistory (mode 2, \"<-\"), " + at, ours, floor, "<= 2", raw, "< 1",
           "budget 2 ms (fixed, not measured)", 2);
    const double older = Median(ours);
    if (!peaks.empty())
        std::printf(
            "one \"<-\": peak memory above resident %.1f MB (median), all result "
            "texts %.1f MB, resident before %.1f MB\n",
            Median(peaks) / 1024.0, double(entries) * resultBytes / 1e6, baseline / 1024.0);

    MeasureRemoval(appDir, entries, runs, older, random);
    MeasureRemovalInMemory(appDir, entries, runs, random);

    // The close of a history without free pages: the share is read, no copy.
    std::vector<double> checks, reads;
    for (int run = 0; run < runs; ++run) {
        checks.push_back(MillisOf([&] {
            if (history::CompactHistory(appDir))
                throw std::runtime_error("compacted a full history");
        }));
        reads.push_back(MillisOf([&] { FreeShareRead(path); }));
    }
    const double check = Median(checks), read = Median(reads);
    const double copy = MillisOf([&] { RawCompact(path, history::HistoryScratchPath(appDir)); });
    std::printf(
        "%-44s median %8.2f ms   free pages read %8.3f ms   VACUUM INTO %8.2f ms   ratio %6.4f\n",
        ("CompactHistory, no compaction needed, " + at).c_str(), check, read, copy, check / copy);
    const std::string close = "history: close, no compaction needed, " + at;
    yomitor::bench::PrintBenchLine(close, check, "ms", "open the file, read its free pages (floor)",
                                   read, "<= 2");
    yomitor::bench::PrintBenchLine(close, check, "ms", "VACUUM INTO + rename (every close before)",
                                   copy, "< 1");
    yomitor::bench::PrintBenchLine(close, check, "ms", "budget 50 ms (fixed, not measured)", 50,
                                   "<= 1");

    // An older history, without the index: its first store makes it.
    const std::string olderDir = appDir + "older/";
    std::filesystem::create_directories(olderDir);
    Copy(path, history::HistoryPath(olderDir));
    {
        sqlite3* db = OpenRaw(history::HistoryPath(olderDir));
        Exec(db, "DROP INDEX HistoryOrder");
        sqlite3_close(db);
    }
    const double first = MillisOf([&] { history::AddToHistory(window, olderDir, "older", "x"); });
    const double next = MillisOf([&] { history::AddToHistory(window, olderDir, "older2", "x"); });
    std::printf("an older history's first store (makes the index): %.1f ms, the next: %.2f ms\n",
                first, next);
    std::filesystem::remove_all(olderDir);
    std::filesystem::remove_all(appDir);
}

// Sessions of lookups and removals on one history, then the close: with
// the compaction at a quarter of free pages, and with a compaction at every
// close, on two copies of the same history given the same work.
void MeasureSizeOverTime(const std::string& folder) {
    constexpr int kStart = 20000, kSessions = 40, kStores = 400, kRemovals = 60;
    const std::string a = folder + "threshold/", b = folder + "every/";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    BuildHistory(a, kStart);
    Copy(history::HistoryPath(a), history::HistoryPath(b));
    std::mt19937 random(11);
    int nextWord = kStart, compactions = 0;
    double thresholdMs = 0, everyMs = 0, floorMs = 0;
    BenchWindow window;
    for (int session = 0; session < kSessions; ++session) {
        std::vector<std::pair<std::string, std::string>> stores;
        for (int i = 0; i < kStores; ++i) {
            // Mostly words seen before, some new; results of varied length.
            const int w = random() % 5 ? static_cast<int>(random() % nextWord) : nextWord++;
            std::string result = ResultOf(w);
            result.resize(200 + random() % 3000, '.');
            stores.push_back({WordOf(w), result});
        }
        std::vector<std::string> removals;
        for (int i = 0; i < kRemovals; ++i) removals.push_back(WordOf(random() % nextWord));
        for (const std::string& dir : {a, b}) {
            for (const auto& [word, result] : stores)
                history::AddToHistory(window, dir, word, result);
            sqlite3* db = OpenRaw(history::HistoryPath(dir));
            for (const std::string& word : removals)
                Exec(db, ("DELETE FROM tbl00 WHERE fld0 = '" + word + "'").c_str());
            sqlite3_close(db);
        }
        floorMs += MillisOf([&] { FreeShareRead(history::HistoryPath(a)); });
        thresholdMs += MillisOf([&] { compactions += history::CompactHistory(a); });
        everyMs += MillisOf([&] {
            storage::CompactJetFile(history::HistoryPath(b), history::HistoryScratchPath(b));
        });
    }
    if (window.messages) throw std::runtime_error("AddToHistory failed");
    const double sizeA = std::filesystem::file_size(history::HistoryPath(a)) / 1e6;
    const double sizeB = std::filesystem::file_size(history::HistoryPath(b)) / 1e6;
    std::printf(
        "%d sessions of %d stores and %d removals from %d entries: file %.2f MB with the "
        "compaction at a quarter free (%d compactions, closes %.0f ms in all), %.2f MB with a "
        "compaction at every close (closes %.0f ms in all)\n",
        kSessions, kStores, kRemovals, kStart, sizeA, compactions, thresholdMs, sizeB, everyMs);
    yomitor::bench::PrintBenchLine("history file after 40 sessions, compaction at 1/4 free", sizeA,
                                   "MB", "compaction at every close", sizeB, "<= 1.35");
    yomitor::bench::PrintBenchLine("history closes over 40 sessions, compaction at 1/4 free",
                                   thresholdMs, "ms", "the free pages read at each close (floor)",
                                   floorMs, "<= 2");
    yomitor::bench::PrintBenchLine("history closes over 40 sessions, compaction at 1/4 free",
                                   thresholdMs, "ms", "compaction at every close (before)", everyMs,
                                   "< 1");
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) resultBytes = std::max(16, std::atoi(argv[1]));
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    const bench::TempFolder folder("history");
    try {
        for (int entries : sizes) MeasureSize(folder.Path(), entries);
        MeasureSizeOverTime(folder.Path());
    } catch (const std::exception& error) {
        bench::Fail(error.what());
    }
    return 0;
}
